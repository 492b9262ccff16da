// runner.h - drives the library over a stream: 256-frame processing calls,
// the zoom schedule per call, and the compensation of the library's latency.
#ifndef AUDIOZOOM_RUNNER_H
#define AUDIOZOOM_RUNNER_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "keyframes.h"
#include "tovelin_audiozoom.hpp"

namespace audiozoom {

// Frames per processing call; the zoom schedule is sampled once per call.
inline constexpr std::size_t kCallFrames = 256;

class ZoomRunner {
public:
    // align: drop the library's first latency frames and feed as many frames
    // of silence at the end, so the output has the input's length and timing.
    // A stream that only passes through has no latency and is left alone.
    ZoomRunner(tovelin::AudioZoom &az, const ZoomSchedule &schedule, bool align);

    // Feeds interleaved stereo input of any length; appends the output that
    // becomes available to out (interleaved stereo).
    void feed(std::span<const int16_t> in, std::vector<int16_t> &out);

    // End of input: runs the last partial call and, when aligning a
    // processed stream, the silence that flushes the latency.
    void finish(std::vector<int16_t> &out);

    // Frames of delay compensated (0 or the library's latency).
    std::size_t compensated_frames() const { return compensation_; }

private:
    void call(std::vector<int16_t> &out);

    tovelin::AudioZoom &az_;
    const ZoomSchedule &schedule_;
    std::size_t compensation_;
    std::size_t to_drop_;          // output frames still to discard
    std::uint64_t call_start_ = 0; // input-timeline frame of the next call
    std::vector<int16_t> pending_; // input of the next call, < kCallFrames frames
    std::vector<int16_t> result_;  // output of one call
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_RUNNER_H
