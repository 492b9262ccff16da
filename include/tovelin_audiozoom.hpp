/*
 * tovelin_audiozoom.hpp - header-only C++ RAII wrapper of
 * lib_Tovelin_AudioZoom_v102.so, and the one policy every front end of the
 * library follows (the audiozoom tool, the LV2 plug-in, the GStreamer element,
 * the Python module):
 *
 *   - zoom_max is accepted only in [zoom_max_lowest, zoom_max_highest]
 *     (1.2 to 1000), where every term of the zoom law is finite; positions
 *     are accepted in 0..zoom_max, and a processed stream sends positions
 *     below the law's start 1.1 as 1.1 (processed_zoom), so the gains stay
 *     within centre 1.1..4.0 and ambient 1.0..0.0 for every zoom_max;
 *   - constant latency: in Mode::constant_latency (the default) the stream is
 *     always processed and delayed by exactly latency_frames, also at
 *     positions up to 1.0 (sent as 1.1, close to neutral), so moving the zoom
 *     across 1.0 neither clicks nor shifts time;
 *   - clean resume: in Mode::pass_through, positions at or below 1.0 pass the
 *     audio through untouched and undelayed, as the library does; when
 *     processing resumes after such a pause the stream is restarted first, so
 *     no audio from before the pause comes out (the library alone would
 *     replay what its pipeline held when the pause began);
 *   - instances: built against the shared library, one live object per
 *     process, since its C ABI keeps working state process-wide (block
 *     buffers, filter memories): a second AudioZoom while one is alive fails
 *     with std::logic_error. Built against the static library (whose CMake
 *     target defines TOVELIN_AUDIOZOOM_MULTI_INSTANCE, or defined by hand),
 *     every object owns its working state (tovelin_audiozoom_multi.h): any
 *     number may be alive and run concurrently, one thread per object, each
 *     giving what a lone object gives. one_instance_per_process tells which.
 *
 *     tovelin::AudioZoom zoom(48000, 4.0f);   // processed from the start
 *     zoom.set_zoom(2.0f);
 *     zoom.process(in, out);                  // interleaved stereo int16
 *     zoom.drain(tail);                       // the latency_frames still held
 *
 * The object owns one instance of the library (of its instance layer, or of
 * tovelin_audiozoom_multi.h) and sets its zoom_max through the public
 * instance record: a restart then needs only the rate configuration, which
 * allocates nothing and may run on an audio thread.
 * process_frames, reset and drain (and process and set_zoom with valid
 * arguments) allocate nothing, take no lock and make no system call.
 *
 * Errors are reported with exceptions: std::invalid_argument for a rate,
 * zoom_max, position or buffer size outside the policy, std::logic_error for
 * a second live object of the shared library, std::bad_alloc when the
 * library cannot obtain memory.
 * Real-time hosts that must not throw pass host values through clamp_zoom and
 * check sizes themselves.
 *
 * The header needs C++17 or later (the library itself is built as C++20).
 * Buffers are any contiguous range of int16_t: a std::vector, std::array,
 * C array, std::span (C++20) and the like.
 */
#ifndef TOVELIN_AUDIOZOOM_HPP
#define TOVELIN_AUDIOZOOM_HPP

#if __cplusplus < 201703L
#error "tovelin_audiozoom.hpp needs C++17 or later (-std=c++17)"
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "tovelin_audiozoom.h"
#if defined(TOVELIN_AUDIOZOOM_MULTI_INSTANCE)
#include "tovelin_audiozoom_multi.h"
#endif

namespace tovelin {

/** The sampling rates the library supports, in Hz, ascending. */
inline constexpr std::array<int, 6> audiozoom_rates = {az_rate_hz(5), az_rate_hz(4), az_rate_hz(3),
                                                       az_rate_hz(2), az_rate_hz(1), az_rate_hz(0)};

namespace detail {

constexpr bool ascending(const std::array<int, 6> &v) noexcept {
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!(v[i - 1] < v[i])) return false;
    return true;
}

// The element type of a contiguous range (what std::data points to).
template <class R>
using range_element = std::remove_pointer_t<decltype(std::data(std::declval<R &>()))>;

// A range whose values can be read as int16_t, and one that can be written.
template <class R, class = void>
inline constexpr bool is_int16_input = false;
template <class R>
inline constexpr bool is_int16_input<R, std::void_t<range_element<R>, decltype(std::size(std::declval<R &>()))>> =
    std::is_same_v<std::remove_cv_t<range_element<R>>, int16_t>;
template <class R, class = void>
inline constexpr bool is_int16_output = false;
template <class R>
inline constexpr bool is_int16_output<R, std::void_t<range_element<R>, decltype(std::size(std::declval<R &>()))>> =
    std::is_same_v<range_element<R>, int16_t>;

}  // namespace detail

static_assert(detail::ascending(audiozoom_rates));

/** Rate code of a sampling rate in Hz for the rate configuration, or nullopt
 *  for a rate the library does not support. 48000 Hz is code 0 (any code
 *  outside 1..5 selects it). */
constexpr std::optional<int32_t> audiozoom_rate_code(int rate_hz) noexcept {
    const int32_t code = az_rate_code(rate_hz);
    if (code < 0) return std::nullopt;
    return code;
}

/** True if the library passes audio through untouched and without delay at
 *  this zoom position (every position up to and including 1.0). A NaN is
 *  processed by the library, so it is not pass-through here either. */
constexpr bool audiozoom_passes_through(float zoom) noexcept { return az_zoom_passes_through(zoom) != 0; }

/** The front-end range of zoom_max. Below 1.2 the law's slope 2.9/(zoom_max -
 *  1.1) grows without bound (1.1 divides by zero); 1000 is far beyond any
 *  zoom lens, keeps zoom_max * 1.1 and every other term of the law below
 *  1100, and leaves a position step of at least 2^-14 in single precision. */
inline constexpr float zoom_max_lowest = 1.2f;
inline constexpr float zoom_max_highest = 1000.0f;

/** The start of the zoom law: centre gain 1.1 and ambient gain 1.0 (to
 *  within a rounding) for every zoom_max. Below it the library extrapolates
 *  the law, which for a small zoom_max turns the centre gain negative (-1.8
 *  at zoom 1.0 with zoom_max 1.2). */
inline constexpr float zoom_law_start = 1.1f;

/** The position a processed stream hands the library for a position of
 *  0..zoom_max: the position itself from 1.1 up, 1.1 below, so positions up
 *  to 1.1 all sound alike, close to neutral (the centre 0.8 dB up). */
constexpr float processed_zoom(float zoom) noexcept {
    return zoom < zoom_law_start ? zoom_law_start : zoom;
}

/** True for a zoom_max inside [zoom_max_lowest, zoom_max_highest] (false for
 *  NaN and infinities). */
constexpr bool valid_zoom_max(float zoom_max) noexcept {
    return zoom_max >= zoom_max_lowest && zoom_max <= zoom_max_highest;
}

/** True for a position inside [0, zoom_max] (false for NaN). */
constexpr bool valid_zoom(float zoom, float zoom_max) noexcept {
    return zoom >= 0.0f && zoom <= zoom_max;
}

/** A host value brought into [0, zoom_max]: NaN gives 1.0 (the neutral
 *  position), values outside the range give its nearest end. */
constexpr float clamp_zoom(float zoom, float zoom_max) noexcept {
    if (zoom != zoom) return 1.0f;
    return std::clamp(zoom, 0.0f, zoom_max);
}

/** A host value of zoom_max brought into [zoom_max_lowest,
 *  zoom_max_highest] without throwing (for real-time threads): NaN gives
 *  fallback, which must itself be valid (a front end passes its current
 *  zoom_max, so a NaN changes nothing); values outside the range give its
 *  nearest end. */
constexpr float clamp_zoom_max(float zoom_max, float fallback) noexcept {
    if (zoom_max != zoom_max) return fallback;
    return std::clamp(zoom_max, zoom_max_lowest, zoom_max_highest);
}

/** The policy's message for an invalid zoom_max, shared by every front end. */
inline std::string zoom_max_range_message() {
    return "zoom_max must lie between 1.2 and 1000";
}

/** The policy's message for a sampling rate outside audiozoom_rates, shared
 *  by every front end; rate_hz is shown as the host gave it: the shortest
 *  decimal that reads back as the same double (47999.9999999, not 48000). */
inline std::string unsupported_rate_message(double rate_hz) {
    char rate[64];
    if (std::isfinite(rate_hz) && std::fabs(rate_hz) < 1e15) {
        for (int decimals = 0; decimals <= 17; ++decimals) {
            std::snprintf(rate, sizeof rate, "%.*f", decimals, rate_hz);
            if (std::strtod(rate, nullptr) == rate_hz) break;
        }
    } else {
        std::snprintf(rate, sizeof rate, "%.17g", rate_hz);
    }
    std::string text = "unsupported sampling rate " + std::string(rate) + " Hz; the rates are ";
    for (std::size_t i = 0; i < audiozoom_rates.size(); ++i) {
        if (i > 0) text += i + 1 < audiozoom_rates.size() ? ", " : " and ";
        text += std::to_string(audiozoom_rates[i]);
    }
    return text + " Hz";
}

// The two builds' classes have different names for the linker, so a program
// may hold both (a test that links the static library and also checks the
// shared library's rule) without two definitions of one class.
#if defined(TOVELIN_AUDIOZOOM_MULTI_INSTANCE)
inline namespace multi_instance {
#else
inline namespace shared_abi {
#endif

#if defined(TOVELIN_AUDIOZOOM_MULTI_INSTANCE)
// An instance with its own working state (tovelin_audiozoom_multi.h).
class LibraryInstance {
public:
    static constexpr bool one_per_process = false;
    bool create() noexcept { return (az_ = tovelin_audiozoom_create()) != nullptr; }
    void destroy() noexcept { tovelin_audiozoom_destroy(az_); }
    AudioZoomInstance *record() const noexcept { return tovelin_audiozoom_record(az_); }
    // The rate configuration, then the instance's own high-pass memories
    // cleared.
    void restart(int32_t code) noexcept {
        tovelin_audiozoom_rate_config(az_, code);
        std::memset(tovelin_audiozoom_highpass(az_), 0,
                    TOVELIN_AUDIOZOOM_HIGHPASS_SECTIONS * sizeof(AzBiquadState));
    }
    void set_position(float zoom) noexcept { tovelin_audiozoom_zoom_config(az_, zoom); }
    void exe(const int16_t *in, int16_t *out, int32_t count) noexcept { tovelin_audiozoom_exe(az_, in, out, count); }

private:
    TovelinAudioZoom *az_ = nullptr;
};
#else
// An instance of the shared library's instance layer, on its process-wide
// working state.
class LibraryInstance {
public:
    static constexpr bool one_per_process = true;
    bool create() noexcept { return (inst_ = Orvalis_AudioZoom_Init()) != nullptr; }
    void destroy() noexcept { Orvalis_AudioZoom_DeInit(inst_); }
    AudioZoomInstance *record() const noexcept { return inst_; }
    // The rate configuration, then the process-wide high-pass memories
    // cleared.
    void restart(int32_t code) noexcept {
        Orvalis_AudioZoom_SamplingRateConfig(inst_, code);
        std::memset(iir32str, 0, sizeof iir32str);
    }
    void set_position(float zoom) noexcept { Orvalis_AudioZoom_ZoomPosConfig(inst_, zoom); }
    void exe(const int16_t *in, int16_t *out, int32_t count) noexcept { Orvalis_AudioZoom_Exe(inst_, in, out, count); }

private:
    AudioZoomInstance *inst_ = nullptr;
};
#endif

class AudioZoom {
public:
    /** True where only one object may be alive in a process (built against
     *  the shared library), false where each object owns its working state. */
    static constexpr bool one_instance_per_process = LibraryInstance::one_per_process;
    /** Delay of a processed stream, in frames. */
    static constexpr int latency_frames = AZ_LATENCY_FRAMES;
    /** Most frames handed to the library in one processing call. */
    static constexpr int max_frames_per_call = AZ_MAX_FRAMES;

    enum class Mode {
        /** Always processed; latency_frames of delay at every position. */
        constant_latency,
        /** Positions up to 1.0 pass through undelayed; resuming restarts. */
        pass_through,
    };

    /** Creates and configures an instance for rate_hz (one of
     *  audiozoom_rates) with the given zoom_max (valid_zoom_max). The
     *  position starts at 1.0. Throws std::invalid_argument for a rate or
     *  zoom_max outside the policy, std::logic_error if another AudioZoom is
     *  alive where one_instance_per_process, std::bad_alloc if the library
     *  cannot obtain memory. */
    AudioZoom(int rate_hz, float zoom_max, Mode mode = Mode::constant_latency)
        : rate_hz_(rate_hz), zoom_max_(zoom_max), mode_(mode) {
        const std::optional<int32_t> code = audiozoom_rate_code(rate_hz);
        if (!code) throw std::invalid_argument(unsupported_rate_message(rate_hz));
        if (!valid_zoom_max(zoom_max)) throw std::invalid_argument(zoom_max_range_message());
        if (one_instance_per_process && live_.exchange(true))
            throw std::logic_error("only one audio-zoom instance may be live in a process with the "
                                   "shared library: its block buffers and filter memories are shared");
        if (!inst_.create()) {
            if (one_instance_per_process) live_ = false;
            throw std::bad_alloc();
        }
        code_ = *code;
        inst_.record()->zoom_max = zoom_max;
        reset();  // a new stream owes nothing to an earlier object's filter memories
        apply_zoom();
    }

    ~AudioZoom() {
        inst_.destroy();
        if (one_instance_per_process) live_ = false;
    }

    AudioZoom(const AudioZoom &) = delete;
    AudioZoom &operator=(const AudioZoom &) = delete;

    /** Sets the position used from the next process call (valid_zoom).
     *  Throws std::invalid_argument otherwise; hosts with arbitrary values
     *  pass them through clamp_zoom first. */
    void set_zoom(float zoom) {
        if (!valid_zoom(zoom, zoom_max_))
            throw std::invalid_argument("zoom " + std::to_string(zoom) +
                                        " outside 0.." + std::to_string(zoom_max_));
        zoom_ = zoom;
    }

    /** Changes zoom_max from the next process call (valid_zoom_max), like a
     *  change of position: the gains step once, nothing restarts and no old
     *  audio is replayed. A position above the new zoom_max is lowered to
     *  it. Throws std::invalid_argument outside the range. */
    void set_zoom_max(float zoom_max) {
        if (!valid_zoom_max(zoom_max)) throw std::invalid_argument(zoom_max_range_message());
        zoom_max_ = zoom_max;
        zoom_ = std::min(zoom_, zoom_max);
        inst_.record()->zoom_max = zoom_max;
    }

    /** Restarts the stream (flush or seek): everything held inside is
     *  dropped, including the high-pass memories (with the shared library
     *  its process-wide iir32str), so no audio from before comes out; the output
     *  starts again with 512 zero frames and the delay of a fresh stream.
     *  Allocates nothing. */
    void reset() noexcept {
        inst_.restart(code_);
        processed_since_restart_ = false;
    }

    /** Changes the sampling rate (one of audiozoom_rates) and restarts the
     *  stream as reset() does; the object stays the live one. For hosts that
     *  claim the instance before they know the rate (a media framework's
     *  element starts before its format is negotiated). Allocates nothing.
     *  Throws std::invalid_argument for an unsupported rate, leaving the
     *  object as it was. */
    void set_rate(int rate_hz) {
        const std::optional<int32_t> code = audiozoom_rate_code(rate_hz);
        if (!code) throw std::invalid_argument(unsupported_rate_message(rate_hz));
        code_ = *code;
        rate_hz_ = rate_hz;
        reset();
    }

    float zoom() const noexcept { return zoom_; }
    float zoom_max() const noexcept { return zoom_max_; }
    int rate_hz() const noexcept { return rate_hz_; }
    Mode mode() const noexcept { return mode_; }

    /** Delay of the output behind the input, in frames: latency_frames,
     *  except 0 while a pass_through stream is at a position up to 1.0. */
    int latency() const noexcept { return passing_through() ? 0 : latency_frames; }

    /** Processes interleaved stereo frames (left first) from in to out; in and
     *  out must have the same, even number of values and may be the same
     *  buffer. Any length is accepted: it is handed to the library in calls
     *  of at most max_frames_per_call frames, and the output does not depend
     *  on how a stream is cut into calls at a constant position. in and out
     *  are contiguous ranges of int16_t (out writable). Throws
     *  std::invalid_argument for mismatched or odd sizes. */
    template <class In, class Out,
              std::enable_if_t<detail::is_int16_input<const In> && detail::is_int16_output<Out>, int> = 0>
    void process(const In &in, Out &&out) {
        const std::size_t values = std::size(in);
        if (values != std::size(out) || values % 2 != 0)
            throw std::invalid_argument("process: in and out need the same even size");
        process_frames(std::data(in), std::data(out), values / 2);
    }

    /** Processes frames interleaved stereo values from in to out (same sizes,
     *  may alias). Never throws. */
    void process_frames(const int16_t *in, int16_t *out, std::size_t frames) noexcept {
        apply_zoom();
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n =
                std::min(frames - done, static_cast<std::size_t>(max_frames_per_call));
            // The count is the number of 16-bit values, both channels together.
            inst_.exe(in + 2 * done, out + 2 * done, static_cast<int32_t>(2 * n));
            done += n;
        }
    }

    /** End of stream: feeds latency() frames of silence and writes the
     *  output they push out, the last latency() frames of the stream, to out
     *  (2 * latency() values; out.size() must be at least that). Throws
     *  std::invalid_argument for a smaller out (a writable contiguous range
     *  of int16_t). */
    template <class Out, std::enable_if_t<detail::is_int16_output<Out>, int> = 0>
    void drain(Out &&out) {
        const std::size_t values = 2 * static_cast<std::size_t>(latency());
        if (std::size(out) < values) throw std::invalid_argument("drain: out too small");
        int16_t *const data = std::data(out);
        std::fill_n(data, values, int16_t{0});
        process_frames(data, data, values / 2);
    }

private:
    bool passing_through() const noexcept {
        return mode_ == Mode::pass_through && audiozoom_passes_through(zoom_);
    }

    // Hands the current position to the library before a processing call:
    // processed positions through processed_zoom; a pass-through stream
    // restarts when it resumes.
    void apply_zoom() noexcept {
        float position = processed_zoom(zoom_);
        if (mode_ == Mode::pass_through) {
            if (audiozoom_passes_through(zoom_)) {
                position = zoom_;
                paused_ = true;
            } else {
                if (paused_ && processed_since_restart_) reset();
                paused_ = false;
                processed_since_restart_ = true;
            }
        }
        inst_.set_position(position);
    }

    inline static std::atomic<bool> live_{false};  // where one_instance_per_process
    LibraryInstance inst_;
    int rate_hz_;
    int32_t code_ = 0;
    float zoom_max_;
    Mode mode_;
    float zoom_ = 1.0f;
    bool paused_ = false;                   // pass_through: last call passed through
    bool processed_since_restart_ = false;  // pass_through: pipeline holds audio
};

}  // inline namespace

}  // namespace tovelin

#endif  // TOVELIN_AUDIOZOOM_HPP
