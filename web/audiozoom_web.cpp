// audiozoom_web.cpp - the calls the npm package makes into the library built
// for WebAssembly: a stream is one tovelin::AudioZoom (the front-end policy
// of every front end: zoom_max range, constant latency, clean resume, its
// messages), a whole signal goes through the audiozoom tool's schedule and
// runner, so zoom() equals the tool's output for the same input and options.
//
// Errors: a call that fails returns its failure value (null, -1) and leaves
// the message and its kind for azw_error_message / azw_error_kind; the
// package turns them into exceptions (RangeError for an argument outside the
// policy, Error otherwise).
//
// Samples cross the boundary as interleaved stereo 16-bit PCM, or, for the
// AudioWorklet, as two planar single-precision channels at full scale 1.0,
// converted by the tool's 16-bit rule (pcm16.h) both ways.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "errors.h"
#include "keyframes.h"
#include "pcm16.h"
#include "runner.h"
#include "tovelin_audiozoom.hpp"

using tovelin::AudioZoom;

namespace {

enum ErrorKind : int32_t { kNone = 0, kRange = 1, kState = 2, kMemory = 3 };

std::string error_message;
int32_t error_kind = kNone;

void set_error(ErrorKind kind, std::string message) {
    error_kind = kind;
    error_message = std::move(message);
}

// Runs f, recording a thrown exception as the call's error. Returns whether
// f completed.
template <class F>
bool guarded(F f) {
    try {
        f();
        error_kind = kNone;
        return true;
    } catch (const std::invalid_argument &e) {
        set_error(kRange, e.what());
    } catch (const audiozoom::UsageError &e) {
        set_error(kRange, e.what());
    } catch (const std::bad_alloc &) {
        set_error(kMemory, "out of memory");
    } catch (const std::exception &e) {
        set_error(kState, e.what());
    }
    return false;
}

// The policy's checks of a rate and zoom_max, in the order the front ends
// make them (zoom_max before the positions that are compared with it).
void check_rate_and_zoom_max(int32_t rate_hz, float zoom_max) {
    if (!tovelin::audiozoom_rate_code(rate_hz))
        throw std::invalid_argument(tovelin::unsupported_rate_message(rate_hz));
    if (!tovelin::valid_zoom_max(zoom_max)) throw std::invalid_argument(tovelin::zoom_max_range_message());
}

// The tool's zoom schedule; its messages name the option --zoom-max, which
// is the argument zoomMax here.
audiozoom::ZoomSchedule parse_schedule(const char *zoom_text, float zoom_max) {
    try {
        return audiozoom::ZoomSchedule::parse(zoom_text, static_cast<double>(zoom_max));
    } catch (const audiozoom::UsageError &e) {
        std::string msg = e.what();
        if (const auto at = msg.find("--zoom-max"); at != std::string::npos) msg.replace(at, 10, "zoomMax");
        throw std::invalid_argument(msg);
    }
}

// Frames converted per library call on the planar path.
constexpr std::size_t kPlanarFrames = 256;

// A stream: the wrapper and the 16-bit scratch of the planar path, so that
// processing allocates nothing.
struct Stream {
    Stream(int32_t rate_hz, float zoom_max, AudioZoom::Mode mode) : az(rate_hz, zoom_max, mode) {}
    AudioZoom az;
    int16_t pcm[2 * kPlanarFrames];
};

// A normalised sample as the tool reads one: NaN as silence, the 16-bit rule
// for everything else.
int16_t pcm16_of(float x) {
    return x != x ? int16_t{0} : audiozoom::pcm16_from_normalised(static_cast<double>(x));
}

}  // namespace

extern "C" {

// Kind of the last call's error (0 none, 1 an argument outside the policy,
// 2 a state error such as a second live stream, 3 no memory) and its
// message (valid until the next failing call).
EMSCRIPTEN_KEEPALIVE int32_t azw_error_kind() { return error_kind; }
EMSCRIPTEN_KEEPALIVE const char *azw_error_message() { return error_message.c_str(); }

// The policy's constants, so that the package restates none of them.
EMSCRIPTEN_KEEPALIVE int32_t azw_latency_frames() { return AudioZoom::latency_frames; }
EMSCRIPTEN_KEEPALIVE float azw_zoom_max_lowest() { return tovelin::zoom_max_lowest; }
EMSCRIPTEN_KEEPALIVE float azw_zoom_max_highest() { return tovelin::zoom_max_highest; }
EMSCRIPTEN_KEEPALIVE float azw_zoom_law_start() { return tovelin::zoom_law_start; }
// The i-th supported rate in Hz, ascending; 0 past the last.
EMSCRIPTEN_KEEPALIVE int32_t azw_rate(int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < tovelin::audiozoom_rates.size()
               ? tovelin::audiozoom_rates[static_cast<std::size_t>(i)]
               : 0;
}

// 0 when rate_hz and zoom_max are accepted; otherwise -1 and the policy's
// message (a page checks a file before it renders it).
EMSCRIPTEN_KEEPALIVE int32_t azw_check(double rate_hz, float zoom_max) {
    return guarded([&] {
               if (rate_hz != std::floor(rate_hz) || !tovelin::audiozoom_rate_code(static_cast<int>(rate_hz)))
                   throw std::invalid_argument(tovelin::unsupported_rate_message(rate_hz));
               check_rate_and_zoom_max(static_cast<int32_t>(rate_hz), zoom_max);
           })
               ? 0
               : -1;
}

// 1 if a stream in pass-through mode copies the audio undelayed at this
// position (every position up to 1.0), else 0; the tool zooms a file at a
// constant position in that mode when this holds.
EMSCRIPTEN_KEEPALIVE int32_t azw_passes_through(float zoom) { return tovelin::audiozoom_passes_through(zoom) ? 1 : 0; }

// The zoom law's centre and ambient gains that a processed stream applies at
// position zoom (positions below the law's start are sent as its start),
// into gains[0] and gains[1].
EMSCRIPTEN_KEEPALIVE void azw_gains(float zoom, float zoom_max, float *gains) {
    const float z = tovelin::processed_zoom(zoom);
    gains[0] = getCenterGain(zoom_max, z);
    gains[1] = getAmbientGain(zoom_max, z);
}

// Zooms frames interleaved stereo frames from in into out (same size) as the
// audiozoom tool does: zoom_text in its --zoom syntax (a position or
// TIME:ZOOM,... keyframes), latency compensated, the output as long as the
// input. Returns 0, or -1 with the error set.
EMSCRIPTEN_KEEPALIVE int32_t azw_zoom(const int16_t *in, int32_t frames, int32_t rate_hz,
                                      const char *zoom_text, float zoom_max, int16_t *out) {
    return guarded([&] {
               check_rate_and_zoom_max(rate_hz, zoom_max);
               const audiozoom::ZoomSchedule schedule = parse_schedule(zoom_text, zoom_max);
               AudioZoom az(rate_hz, zoom_max,
                            schedule.processed() ? AudioZoom::Mode::constant_latency
                                                 : AudioZoom::Mode::pass_through);
               audiozoom::ZoomRunner runner(az, schedule, true);
               std::vector<int16_t> result;
               std::size_t written = 0;
               auto take = [&] {
                   std::memcpy(out + written, result.data(), result.size() * sizeof(int16_t));
                   written += result.size();
                   result.clear();
               };
               constexpr std::size_t kChunk = 2 * 4096;
               const std::size_t values = 2 * static_cast<std::size_t>(frames);
               for (std::size_t at = 0; at < values; at += kChunk) {
                   runner.feed(std::span(in + at, std::min(kChunk, values - at)), result);
                   take();
               }
               runner.finish(result);
               take();
           })
               ? 0
               : -1;
}

// A new stream (mode 0 constant latency, 1 pass-through) at position 1.0, or
// null with the error set (a rate or zoom_max outside the policy, no
// memory). Each stream owns its working state (the static library's
// instances), so any number may be live.
EMSCRIPTEN_KEEPALIVE Stream *azw_stream_new(int32_t rate_hz, float zoom_max, int32_t mode) {
    Stream *s = nullptr;
    guarded([&] {
        s = new Stream(rate_hz, zoom_max,
                       mode == 1 ? AudioZoom::Mode::pass_through : AudioZoom::Mode::constant_latency);
    });
    return s;
}

EMSCRIPTEN_KEEPALIVE void azw_stream_delete(Stream *s) { delete s; }

// The position from the next processing call: 0, or -1 with the error set
// for a position outside 0..zoom_max.
EMSCRIPTEN_KEEPALIVE int32_t azw_stream_set_zoom(Stream *s, float zoom) {
    return guarded([&] { s->az.set_zoom(zoom); }) ? 0 : -1;
}

// As azw_stream_set_zoom for any host value, brought into the range by the
// policy's clamp (NaN gives 1.0); never fails (the AudioWorklet's parameter).
EMSCRIPTEN_KEEPALIVE void azw_stream_set_zoom_clamped(Stream *s, float zoom) {
    s->az.set_zoom(tovelin::clamp_zoom(zoom, s->az.zoom_max()));
}

EMSCRIPTEN_KEEPALIVE int32_t azw_stream_set_zoom_max(Stream *s, float zoom_max) {
    return guarded([&] { s->az.set_zoom_max(zoom_max); }) ? 0 : -1;
}

EMSCRIPTEN_KEEPALIVE float azw_stream_zoom(const Stream *s) { return s->az.zoom(); }
EMSCRIPTEN_KEEPALIVE float azw_stream_zoom_max(const Stream *s) { return s->az.zoom_max(); }
EMSCRIPTEN_KEEPALIVE int32_t azw_stream_latency(const Stream *s) { return s->az.latency(); }
EMSCRIPTEN_KEEPALIVE void azw_stream_reset(Stream *s) { s->az.reset(); }

// frames interleaved stereo frames from in to out (may be the same buffer).
EMSCRIPTEN_KEEPALIVE void azw_stream_process(Stream *s, const int16_t *in, int16_t *out, int32_t frames) {
    s->az.process_frames(in, out, static_cast<std::size_t>(frames));
}

// frames planar frames at full scale 1.0 from left/right into out_left /
// out_right (may be the inputs), through the 16-bit rule; allocates nothing.
EMSCRIPTEN_KEEPALIVE void azw_stream_process_planar(Stream *s, const float *left, const float *right,
                                                    float *out_left, float *out_right, int32_t frames) {
    for (std::size_t done = 0, total = static_cast<std::size_t>(frames); done < total;) {
        const std::size_t n = std::min(total - done, kPlanarFrames);
        for (std::size_t i = 0; i < n; ++i) {
            s->pcm[2 * i] = pcm16_of(left[done + i]);
            s->pcm[2 * i + 1] = pcm16_of(right[done + i]);
        }
        s->az.process_frames(s->pcm, s->pcm, n);
        for (std::size_t i = 0; i < n; ++i) {
            out_left[done + i] = static_cast<float>(s->pcm[2 * i]) / 32768.0f;
            out_right[done + i] = static_cast<float>(s->pcm[2 * i + 1]) / 32768.0f;
        }
        done += n;
    }
}

// End of stream: the latency() frames still held, into out (room for 2 *
// latency() values). Returns the number of frames written.
EMSCRIPTEN_KEEPALIVE int32_t azw_stream_drain(Stream *s, int16_t *out) {
    const int32_t frames = s->az.latency();
    s->az.drain(std::span(out, 2 * static_cast<std::size_t>(frames)));
    return frames;
}

}  // extern "C"
