// audiozoom.lv2: the audio-zoom effect as an LV2 plug-in. A thin adapter
// from the host's float ports to tovelin::AudioZoom, which carries every rule
// of the effect (zoom range, constant latency); nothing here decides how the
// audio is zoomed. Each instance owns its working state (the plug-in embeds
// the static library), so a host may create as many as it likes and run
// them on any threads, one thread per instance at a time.
//
// Ports (audiozoom.ttl): 0, 1 audio in left/right; 2, 3 audio out left/right;
// 4 amount (0..1 onto positions 1.1..zoom_max, amount.h); 5 zoom_max;
// 6 latency (output, frames).
//
// Samples: host floats, full scale 1.0, become 16-bit PCM (x 32768, rounded
// to nearest, clipped to -32768..32767) and return as value / 32768, so a
// float stream that came from 16-bit PCM goes through the library unchanged
// in its bits and back exactly.
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/log/logger.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "amount.h"
#include "tovelin_audiozoom.hpp"

namespace {

constexpr const char *kUri = "urn:tovelin:audiozoom";

enum Port : uint32_t {
    kInLeft,
    kInRight,
    kOutLeft,
    kOutRight,
    kAmount,
    kZoomMax,
    kLatency,
};

// zoom_max until the host's zoom_max port is first read (its default).
constexpr float kInitialZoomMax = 4.0f;

// Frames converted and processed per turn: the scratch buffer's size.
constexpr uint32_t kChunkFrames = tovelin::AudioZoom::max_frames_per_call;

int16_t to_pcm16(float x) noexcept {
    const float s = x * 32768.0f;
    if (s != s) return 0;
    if (s <= -32768.0f) return -32768;
    if (s >= 32767.0f) return 32767;
    return static_cast<int16_t>(std::floor(s + 0.5f));
}

float from_pcm16(int16_t v) noexcept { return static_cast<float>(v) * (1.0f / 32768.0f); }

struct Plugin {
    explicit Plugin(int rate_hz) : zoom(rate_hz, kInitialZoomMax) {}

    tovelin::AudioZoom zoom;  // constant latency: always processed, always 768 frames late
    const float *in[2] = {nullptr, nullptr};
    float *out[2] = {nullptr, nullptr};
    const float *amount_port = nullptr;
    const float *zoom_max_port = nullptr;
    float *latency_port = nullptr;
    int16_t scratch[2 * kChunkFrames] = {};  // interleaved stereo, processed in place
};

// The host's rate as a whole number of Hz, or nullopt for a fractional or
// absurd one (never a supported rate).
std::optional<int> whole_rate(double rate) {
    if (!(rate >= 1.0 && rate <= 1e9) || rate != std::floor(rate)) return std::nullopt;
    return static_cast<int>(rate);
}

LV2_Handle instantiate(const LV2_Descriptor *, double rate, const char *,
                       const LV2_Feature *const *features) {
    LV2_Log_Log *log = nullptr;
    LV2_URID_Map *map = nullptr;
    for (const LV2_Feature *const *f = features; f != nullptr && *f != nullptr; ++f) {
        const char *uri = (*f)->URI;
        if (std::strcmp(uri, LV2_LOG__log) == 0) log = static_cast<LV2_Log_Log *>((*f)->data);
        if (std::strcmp(uri, LV2_URID__map) == 0) map = static_cast<LV2_URID_Map *>((*f)->data);
    }
    LV2_Log_Logger logger;
    lv2_log_logger_init(&logger, map, log);  // without a host log, messages go to stderr

    const std::optional<int> rate_hz = whole_rate(rate);
    if (!rate_hz || !tovelin::audiozoom_rate_code(*rate_hz)) {
        const std::string message = tovelin::unsupported_rate_message(rate);
        lv2_log_error(&logger, "audiozoom.lv2: %s\n", message.c_str());
        return nullptr;
    }
    try {
        return new Plugin(*rate_hz);
    } catch (const std::exception &e) {  // no memory
        lv2_log_error(&logger, "audiozoom.lv2: cannot create an instance: %s\n", e.what());
        return nullptr;
    }
}

void connect_port(LV2_Handle handle, uint32_t port, void *data) {
    Plugin &p = *static_cast<Plugin *>(handle);
    switch (port) {
    case kInLeft: p.in[0] = static_cast<const float *>(data); break;
    case kInRight: p.in[1] = static_cast<const float *>(data); break;
    case kOutLeft: p.out[0] = static_cast<float *>(data); break;
    case kOutRight: p.out[1] = static_cast<float *>(data); break;
    case kAmount: p.amount_port = static_cast<const float *>(data); break;
    case kZoomMax: p.zoom_max_port = static_cast<const float *>(data); break;
    case kLatency: p.latency_port = static_cast<float *>(data); break;
    default: break;
    }
}

// A new stream (the host starts or restarts processing): nothing held from
// before comes out.
void activate(LV2_Handle handle) { static_cast<Plugin *>(handle)->zoom.reset(); }

// Real-time: no allocation, no lock, no system call. The controls apply to
// the whole call; a change of zoom_max steps the gains once, like a change of
// amount, without restarting the stream. Each turn reads a chunk of both
// inputs before it writes the outputs, so in-place hosts are served.
void run(LV2_Handle handle, uint32_t frames) {
    Plugin &p = *static_cast<Plugin *>(handle);
    tovelin::AudioZoom &zoom = p.zoom;
    const float zoom_max = tovelin::clamp_zoom_max(*p.zoom_max_port, zoom.zoom_max());
    if (zoom_max != zoom.zoom_max()) zoom.set_zoom_max(zoom_max);
    zoom.set_zoom(azlv2::zoom_of_amount(*p.amount_port, zoom_max));
    *p.latency_port = static_cast<float>(zoom.latency());

    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min(frames - done, kChunkFrames);
        for (uint32_t i = 0; i < n; ++i) {
            p.scratch[2 * i] = to_pcm16(p.in[0][done + i]);
            p.scratch[2 * i + 1] = to_pcm16(p.in[1][done + i]);
        }
        zoom.process_frames(p.scratch, p.scratch, n);
        for (uint32_t i = 0; i < n; ++i) {
            p.out[0][done + i] = from_pcm16(p.scratch[2 * i]);
            p.out[1][done + i] = from_pcm16(p.scratch[2 * i + 1]);
        }
        done += n;
    }
}

void cleanup(LV2_Handle handle) { delete static_cast<Plugin *>(handle); }

const void *extension_data(const char *) { return nullptr; }

const LV2_Descriptor kDescriptor = {kUri,    instantiate, connect_port, activate, run,
                                    nullptr, cleanup,     extension_data};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor *lv2_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
