/*
 * tovelin_audiozoom.hpp - header-only C++ RAII wrapper over the wrapper layer
 * of lib_Tovelin_AudioZoom_v102.so (Tovelin_AudioZoom_wrapper_*).
 *
 * tovelin::AudioZoom owns the library's one process-wide wrapper instance:
 * the constructor creates it (Tovelin_AudioZoom_wrapper_Init), the destructor
 * releases it (Tovelin_AudioZoom_wrapper_DeInit). Because the wrapper keeps a
 * single instance per process, at most one AudioZoom may be alive at a time;
 * the object is neither copyable nor movable.
 *
 *     tovelin::AudioZoom zoom(48000, 4.0f);   // starts in pass-through
 *     zoom.set_zoom(2.0f);
 *     zoom.process(in, out);                  // interleaved stereo int16
 *
 * Errors are reported with exceptions (std::invalid_argument,
 * std::logic_error, std::bad_alloc); set_zoom and the queries never throw.
 */
#ifndef TOVELIN_AUDIOZOOM_HPP
#define TOVELIN_AUDIOZOOM_HPP

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "tovelin_audiozoom.h"

namespace tovelin {

/** The sampling rates the library supports, in Hz, ascending. */
inline constexpr std::array<int, 6> audiozoom_rates = {16000, 22050, 24000, 32000, 44100, 48000};

/** Rate code of a sampling rate in Hz for Tovelin_AudioZoom_wrapper_Init, or
 *  nullopt for a rate the library does not support. 48000 Hz is code 0 (any
 *  code outside 1..5 selects it). */
constexpr std::optional<int32_t> audiozoom_rate_code(int rate_hz) noexcept {
    const int32_t code = az_rate_code(rate_hz);
    if (code < 0) return std::nullopt;
    return code;
}

/** True if the library passes audio through untouched and without delay at
 *  this zoom position (every position up to and including 1.0). A NaN is
 *  processed by the library, so it is not pass-through here either. */
constexpr bool audiozoom_passes_through(float zoom) noexcept { return az_zoom_passes_through(zoom) != 0; }

class AudioZoom {
public:
    /** Fixed delay of a processed stream, in frames. */
    static constexpr int latency_frames = AZ_LATENCY_FRAMES;
    /** Most frames handed to the library in one processing call. */
    static constexpr int max_frames_per_call = AZ_MAX_FRAMES;

    /** Creates the wrapper instance for rate_hz with the given zoom_max (the
     *  position of full effect: centre gain 4.0, ambient gain 0.0). The new
     *  instance passes audio through until set_zoom sets a position above 1.0.
     *  Throws std::invalid_argument for a rate outside audiozoom_rates or a
     *  zoom_max that is not a finite value above 1.1, std::logic_error if
     *  another AudioZoom is alive, std::bad_alloc if the library cannot
     *  obtain memory. */
    AudioZoom(int rate_hz, float zoom_max) : rate_hz_(rate_hz), zoom_max_(zoom_max) {
        const std::optional<int32_t> code = audiozoom_rate_code(rate_hz);
        if (!code)
            throw std::invalid_argument("unsupported sampling rate " + std::to_string(rate_hz) +
                                        " Hz");
        if (!std::isfinite(zoom_max) || !(zoom_max > 1.1f))
            throw std::invalid_argument("zoom_max must be above 1.1");
        if (live_.exchange(true))
            throw std::logic_error("only one AudioZoom may exist at a time");
        // Success is AZ_ZOOM_BELOW_ONE: the new instance starts at zoom -1.0.
        if (Tovelin_AudioZoom_wrapper_Init(*code, zoom_max) != AZ_ZOOM_BELOW_ONE) {
            live_ = false;
            throw std::bad_alloc();
        }
    }

    ~AudioZoom() {
        Tovelin_AudioZoom_wrapper_DeInit();
        live_ = false;
    }

    AudioZoom(const AudioZoom &) = delete;
    AudioZoom &operator=(const AudioZoom &) = delete;

    /** Sets the zoom position used from the next process call. Returns the
     *  library's status: AZ_OK, or AZ_ZOOM_BELOW_ONE for a position below 1.0
     *  (stored all the same; the audio then passes through). */
    int32_t set_zoom(float zoom) noexcept {
        zoom_ = zoom;
        return Tovelin_AudioZoom_wrapper_SetPar(zoom);
    }

    /** The last position given to set_zoom (-1.0 before the first). */
    float zoom() const noexcept { return zoom_; }
    int rate_hz() const noexcept { return rate_hz_; }
    float zoom_max() const noexcept { return zoom_max_; }

    /** Processes interleaved stereo frames (left first) from in to out; in and
     *  out must have the same, even number of values and may be the same
     *  buffer. Any length is accepted: it is handed to the library in calls
     *  of at most max_frames_per_call frames. Throws std::invalid_argument
     *  for mismatched or odd sizes. */
    void process(std::span<const int16_t> in, std::span<int16_t> out) {
        if (in.size() != out.size() || in.size() % 2 != 0)
            throw std::invalid_argument("process: in and out need the same even size");
        const std::size_t frames = in.size() / 2;
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n =
                std::min(frames - done, static_cast<std::size_t>(max_frames_per_call));
            // The count is the number of 16-bit values, both channels together.
            Tovelin_AudioZoom_wrapper_Exe(out.data() + 2 * done, in.data() + 2 * done,
                                          static_cast<int32_t>(2 * n));
            done += n;
        }
    }

private:
    inline static std::atomic<bool> live_{false};
    int rate_hz_;
    float zoom_max_;
    float zoom_ = -1.0f;
};

}  // namespace tovelin

#endif  // TOVELIN_AUDIOZOOM_HPP
