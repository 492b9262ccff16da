// aligned_stream.h - the library's output aligned to its input timeline.
//
// A processed stream comes out of the library latency_frames (768) frames
// late, and the first 512 of those frames are zero. The element drops the
// first latency_frames output frames of every stream and, at its end, drains
// the frames still held, so output frame k is input frame k processed and a
// stream keeps its length: the rule of the audiozoom tool's latency
// compensation. Free of GStreamer, so the element only maps frame indices to
// time.
#ifndef AUDIOZOOM_GST_ALIGNED_STREAM_H
#define AUDIOZOOM_GST_ALIGNED_STREAM_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "tovelin_audiozoom.hpp"

namespace audiozoom_gst {

/** Which frames of a processed buffer are output: count frames from first
 *  on, which are frames index.. of the aligned stream since its start. */
struct Kept {
    std::size_t first = 0;
    std::size_t count = 0;
    std::uint64_t index = 0;
};

class AlignedStream {
public:
    static constexpr std::size_t latency_frames = tovelin::AudioZoom::latency_frames;

    /** Creates the stream's own instance (at 48000 Hz until set_rate);
     *  throws what tovelin::AudioZoom's constructor throws. */
    explicit AlignedStream(float zoom_max) : az_(48000, zoom_max) {}

    int rate_hz() const noexcept { return az_.rate_hz(); }
    float zoom_max() const noexcept { return az_.zoom_max(); }

    /** Changes the rate (one of tovelin::audiozoom_rates) and restarts. */
    void set_rate(int rate_hz) {
        az_.set_rate(rate_hz);
        restart();
    }

    /** Takes a host value for the position of the next process call,
     *  brought into 0..zoom_max (NaN: 1.0). Every position is processed
     *  (constant latency; below 1.1 as 1.1, the policy's processed_zoom). */
    void set_zoom(float host_zoom) noexcept;

    /** Processes frames interleaved stereo frames in place and tells which
     *  of them are output. No allocation, lock or system call. */
    Kept process(int16_t *frames_data, std::size_t frames) noexcept;

    /** End of stream: writes the held tail to out (2 * latency_frames
     *  values) and tells which of its frames are output (fewer than
     *  latency_frames when the stream was shorter than that). The stream
     *  must then be restarted. */
    Kept drain(std::span<int16_t> out);

    /** True if nothing was processed since the start. */
    bool empty() const noexcept { return frames_in_ == 0; }
    std::uint64_t frames_in() const noexcept { return frames_in_; }

    /** Starts a new stream (flush, seek, discontinuity): nothing held is
     *  output, the first latency_frames output frames are dropped again. */
    void restart() noexcept;

private:
    Kept keep(std::size_t frames) noexcept;

    tovelin::AudioZoom az_;
    std::uint64_t frames_in_ = 0;
    std::uint64_t frames_out_ = 0;
    std::size_t to_drop_ = latency_frames;
};

}  // namespace audiozoom_gst

#endif  // AUDIOZOOM_GST_ALIGNED_STREAM_H
