// Differential fuzzer: one input stream, cut into calls of random sizes in
// two different ways, must give identical output.
//   - The instance layer, out of place, against the wrapper layer and an
//     instance with its own working state (tovelin_audiozoom_multi.h), in
//     place, with the same rate code and zoom_max (any float) and the same
//     zoom position (any float) per segment of the stream; every few
//     segments the rate configuration runs again. Odd counts and counts of 0
//     and 1 are mixed in; neither reads nor writes the extra value.
//   - The C++ wrapper (either mode, a valid zoom_max): one process() call
//     per segment, out of place, against process_frames calls of random
//     length (beyond max_frames_per_call too), in place; reset() where the C
//     layers reconfigure; drain() at the end.
// Gains are computed per call, so a position change lands at the same frame
// in both runs only at a segment boundary: positions change only there.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz_input.h"
#include "tovelin_audiozoom.h"
#include "tovelin_audiozoom.hpp"
#include "tovelin_audiozoom_multi.h"

namespace {

// Aborts (the fuzzer's finding) naming the failed check's line.
void check_at(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "check failed at %s:%d\n", __FILE__, line);
    std::abort();
}
#define check(ok) check_at((ok), __LINE__)

struct Segment {
    std::size_t frames;
    float zoom;
    bool reconfigure;  // before the segment
    int32_t code;      // rate code of that reconfiguration
};

// Call lengths in frames: a profile byte picks the range.
class Cuts {
public:
    Cuts(uint32_t seed, uint8_t profile, std::size_t most)
        : noise_(seed), profile_(profile % 5), most_(most) {}
    std::size_t next() {
        switch (profile_) {
        case 0: return 1 + noise_.next() % 16;
        case 1: return 256;
        case 2: return 1 + noise_.next() % 300;
        case 3: return most_;
        default: return noise_.next() % (most_ + 1);  // 0 included
        }
    }
    bool odd() { return (noise_.next() & 7) == 0; }

private:
    azfuzz::Noise noise_;
    int profile_;
    std::size_t most_;
};

// One way into the library for a run: set the position, reconfigure, process.
struct Host {
    virtual ~Host() = default;
    virtual void set_zoom(float z) = 0;
    virtual void reconfigure(int32_t code) = 0;
    virtual int32_t exe(const int16_t *src, int16_t *dst, int32_t count) = 0;
};

struct InstanceHost final : Host {
    AudioZoomInstance *inst;
    InstanceHost(int32_t code, float zoom_max) : inst(Orvalis_AudioZoom_Init()) {
        check(inst != nullptr);
        inst->zoom_max = zoom_max;
        check(Orvalis_AudioZoom_SamplingRateConfig(inst, code) == AZ_OK);
    }
    ~InstanceHost() override { Orvalis_AudioZoom_DeInit(inst); }
    void set_zoom(float z) override { Orvalis_AudioZoom_ZoomPosConfig(inst, z); }
    void reconfigure(int32_t code) override {
        check(Orvalis_AudioZoom_SamplingRateConfig(inst, code) == AZ_OK);
    }
    int32_t exe(const int16_t *src, int16_t *dst, int32_t count) override {
        return Orvalis_AudioZoom_Exe(inst, src, dst, count);
    }
};

// An instance with its own working state; its high-pass memories start at
// rest, as iir32str does for the other runs.
struct OwnHost final : Host {
    TovelinAudioZoom *az;
    OwnHost(int32_t code, float zoom_max) : az(tovelin_audiozoom_create()) {
        check(az != nullptr);
        tovelin_audiozoom_record(az)->zoom_max = zoom_max;
        check(tovelin_audiozoom_rate_config(az, code) == AZ_OK);
    }
    ~OwnHost() override { tovelin_audiozoom_destroy(az); }
    void set_zoom(float z) override { tovelin_audiozoom_zoom_config(az, z); }
    void reconfigure(int32_t code) override { check(tovelin_audiozoom_rate_config(az, code) == AZ_OK); }
    int32_t exe(const int16_t *src, int16_t *dst, int32_t count) override {
        return tovelin_audiozoom_exe(az, src, dst, count);
    }
};

// The wrapper layer has no rate configuration of its own: it is never asked
// to reconfigure.
struct WrapperHost final : Host {
    WrapperHost(int32_t code, float zoom_max) {
        check(Tovelin_AudioZoom_wrapper_Init(code, zoom_max) == AZ_ZOOM_BELOW_ONE);
    }
    ~WrapperHost() override { Tovelin_AudioZoom_wrapper_DeInit(); }
    void set_zoom(float z) override { Tovelin_AudioZoom_wrapper_SetPar(z); }
    void reconfigure(int32_t) override { std::abort(); }
    int32_t exe(const int16_t *src, int16_t *dst, int32_t count) override {
        return Tovelin_AudioZoom_wrapper_Exe(dst, src, count);
    }
};

// Runs the segments through a host in calls of at most AZ_MAX_FRAMES frames
// cut by cuts; in place, the input is first copied to the output.
std::vector<int16_t> run_c_layer(Host &host, const std::vector<Segment> &segs,
                                 const std::vector<int16_t> &src, Cuts cuts, bool in_place) {
    std::vector<int16_t> out(src.size() + 1, 0);
    std::size_t frame = 0;
    for (const Segment &s : segs) {
        if (s.reconfigure) host.reconfigure(s.code);
        host.set_zoom(s.zoom);
        for (std::size_t end = frame + s.frames; frame < end;) {
            const std::size_t n = std::min({cuts.next(), end - frame, std::size_t{AZ_MAX_FRAMES}});
            const int32_t count = static_cast<int32_t>(2 * n) + (cuts.odd() ? 1 : 0);
            int16_t *dst = out.data() + 2 * frame;
            const int16_t *from = src.data() + 2 * frame;
            const int16_t guard = dst[2 * n];  // the odd value: neither read nor written
            if (in_place) {
                std::copy(from, from + 2 * n, dst);
                from = dst;
            }
            check(host.exe(from, dst, count) == AZ_OK);
            azfuzz::stats.call(n);
            check(dst[2 * n] == guard);
            frame += n;
        }
    }
    out.pop_back();
    return out;
}

// The C++ wrapper: one process() per segment, or process_frames in cuts,
// in place; reset() for a reconfiguration; the drained tail appended.
std::vector<int16_t> run_cpp(tovelin::AudioZoom &az, const std::vector<Segment> &segs,
                             const std::vector<int16_t> &src, Cuts *cuts) {
    std::vector<int16_t> out(src.size());
    std::size_t frame = 0;
    for (const Segment &s : segs) {
        if (s.reconfigure) az.reset();
        az.set_zoom(tovelin::clamp_zoom(s.zoom, az.zoom_max()));
        if (cuts == nullptr) {
            const std::size_t v = 2 * frame, n = 2 * s.frames;
            az.process(std::span(src).subspan(v, n), std::span(out).subspan(v, n));
            azfuzz::stats.call(s.frames);
            frame += s.frames;
            continue;
        }
        // At least one call per segment, as in the other run: a call at a
        // position up to 1.0 is a pause even when it has no frames.
        for (std::size_t end = frame + s.frames, calls = 0; frame < end || calls == 0; ++calls) {
            const std::size_t n = std::min(cuts->next(), end - frame);
            std::copy(src.begin() + static_cast<std::ptrdiff_t>(2 * frame),
                      src.begin() + static_cast<std::ptrdiff_t>(2 * (frame + n)),
                      out.begin() + static_cast<std::ptrdiff_t>(2 * frame));
            az.process_frames(out.data() + 2 * frame, out.data() + 2 * frame, n);
            azfuzz::stats.call(n);
            frame += n;
        }
    }
    std::vector<int16_t> tail(2 * static_cast<std::size_t>(az.latency()));
    az.drain(tail);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    azfuzz::Input in(data, size);
    const int32_t code = static_cast<int8_t>(in.u8());
    const float zoom_max = (in.u8() & 1) ? in.special_f32() : 4.0f;
    const Cuts a(in.u32(), in.u8(), AZ_MAX_FRAMES), b(in.u32(), in.u8(), AZ_MAX_FRAMES);
    azfuzz::Noise noise(in.u32());
    const int shift = in.u8() % 16;

    std::vector<Segment> segs;
    std::size_t total = 0;
    bool reconfigures = false;
    // A NaN position is processed with the centre stage skipped: the block's
    // centre channel then holds what an earlier call left in the process-wide
    // block buffer at that offset, which depends on the cuts, and it reaches
    // the output later through the process-wide high-pass memories. Output
    // after the first NaN segment is therefore not compared.
    std::size_t compared = SIZE_MAX;
    while (in.more() && segs.size() < 8) {
        Segment s{};
        s.frames = (in.u8() | (in.u8() << 8)) % 6000;
        s.zoom = in.special_f32();
        const uint8_t r = in.u8();
        s.reconfigure = !segs.empty() && r < 32;
        s.code = (r & 1) ? code : r % 7;
        reconfigures |= s.reconfigure;
        total += s.frames;
        if (s.zoom != s.zoom) compared = std::min(compared, 2 * total);
        segs.push_back(s);
    }
    if (segs.empty()) return 0;
    std::vector<int16_t> src(2 * total);
    for (auto &v : src) v = static_cast<int16_t>(static_cast<int32_t>(noise.next()) >> (16 + shift));

    // The two C layers (process-wide filter memories from rest for each run).
    std::vector<int16_t> one, two;
    {
        std::memset(iir32str, 0, sizeof iir32str);
        InstanceHost host(code, zoom_max);
        one = run_c_layer(host, segs, src, a, false);
    }
    {
        std::memset(iir32str, 0, sizeof iir32str);
        InstanceHost host(code, zoom_max);
        two = run_c_layer(host, segs, src, b, true);
    }
    compared = std::min(compared, one.size());
    const auto same_prefix = [&](const std::vector<int16_t> &x) {
        return std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(compared),
                          x.begin());
    };
    check(same_prefix(two));
    {
        OwnHost host(code, zoom_max);
        check(same_prefix(run_c_layer(host, segs, src, b, true)));
    }
    if (!reconfigures) {
        std::memset(iir32str, 0, sizeof iir32str);
        WrapperHost host(code, zoom_max);
        check(same_prefix(run_c_layer(host, segs, src, b, true)));
    }

    // The C++ wrapper, at a rate of the code and a valid zoom_max.
    if (!tovelin::valid_zoom_max(zoom_max)) {
        azfuzz::stats.exec_done();
        return 0;
    }
    const int rates[] = {48000, 44100, 32000, 24000, 22050, 16000};
    const int rate = rates[static_cast<uint32_t>(code - 1) < 5 ? code : 0];
    for (auto &s : segs) s.code = code;  // reset() keeps the rate
    const auto mode = (in.u8() & 1) ? tovelin::AudioZoom::Mode::pass_through
                                    : tovelin::AudioZoom::Mode::constant_latency;
    std::vector<int16_t> whole, cut;
    {
        tovelin::AudioZoom az(rate, zoom_max, mode);
        whole = run_cpp(az, segs, src, nullptr);
    }
    {
        tovelin::AudioZoom az(rate, zoom_max, mode);
        Cuts c(noise.next(), in.u8(), 3 * AZ_MAX_FRAMES);
        cut = run_cpp(az, segs, src, &c);
    }
    check(whole == cut);
    azfuzz::stats.exec_done();
    return 0;
}
