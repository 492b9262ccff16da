// Fuzzes sequences of host calls on all three ways in: the instance layer
// (zoom_max written into the record, as the C++ wrapper does), the wrapper
// layer (zoom_max through Tovelin_AudioZoom_wrapper_Init) and the C++ RAII
// wrapper. Floats are often NaN, infinities, denormals, huge or negative;
// rate codes of any value, reconfigured mid-stream; counts of any sign and
// size; in-place and separate buffers; processing before any rate
// configuration. Checks the framing invariant, bit-exact pass-through, the
// documented status of every call, that the owned buffers survive, that the
// C++ wrapper accepts exactly its documented ranges, and that its stream
// starts with 512 zero frames after every restart (no audio from before a
// pause); the sanitizers catch everything else.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "fuzz_input.h"
#include "tovelin_audiozoom.h"
#include "tovelin_audiozoom.hpp"

namespace {

constexpr int32_t kMaxCount = 2 * 5000 + 1;

// Aborts (the fuzzer's finding) naming the failed check's line.
void check_at(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "check failed at %s:%d\n", __FILE__, line);
    std::abort();
}
#define check(ok) check_at((ok), __LINE__)

bool passes_through(float zoom_pos) { return az_zoom_passes_through(zoom_pos) != 0; }

int32_t expected_zoom_status(float zoom) { return zoom < 1.0f ? AZ_ZOOM_BELOW_ONE : AZ_OK; }

struct Buffers {
    std::vector<int16_t> src = std::vector<int16_t>(kMaxCount + 8);
    std::vector<int16_t> dst = std::vector<int16_t>(kMaxCount + 8);
    std::vector<int16_t> before = std::vector<int16_t>(kMaxCount + 8);

    // New input; dst gets a copy for an in-place call, else a marker.
    void fill(azfuzz::Input &in, azfuzz::Noise &noise, bool in_place) {
        const int shift = in.u8() % 16;
        for (auto &v : src)
            v = static_cast<int16_t>(static_cast<int32_t>(noise.next()) >> (16 + shift));
        if (in_place) dst = src;
        else std::fill(dst.begin(), dst.end(), int16_t{0x5A5A});
        before = dst;
    }
    // After a pass-through call: the even part of count copied, the rest untouched.
    void check_copied(int32_t count) const {
        const int32_t n = count > 0 ? (count & ~1) : 0;
        for (int32_t i = 0; i < n; ++i) check(dst[i] == src[i]);
        for (std::size_t i = static_cast<std::size_t>(n); i < dst.size(); ++i)
            check(dst[i] == before[i]);
    }
    void check_untouched() const { check(dst == before); }
};

int32_t fuzz_count(azfuzz::Input &in) {
    return static_cast<int32_t>(in.u32() % (kMaxCount + 8)) - 4;
}

// The instance layer on an instance the fuzzer holds.
struct InstanceLayer {
    AudioZoomInstance *inst = nullptr;
    bool configured = false;
    AzChannelBuffers *owned = nullptr;  // what creation allocated
    int32_t *left = nullptr;

    void create(azfuzz::Input &in) {
        Orvalis_AudioZoom_DeInit(inst);
        inst = Orvalis_AudioZoom_Init();
        check(inst != nullptr);
        configured = false;
        owned = inst->buffers;
        left = owned->left;
        inst->zoom_max = (in.u8() & 1) ? in.special_f32() : 4.0f;
    }
    void step(azfuzz::Input &in, azfuzz::Noise &noise, Buffers &b) {
        switch (in.u8() % 5) {
        case 0: {
            const float z = in.special_f32();
            check(Orvalis_AudioZoom_ZoomPosConfig(inst, z) == expected_zoom_status(z));
            check(inst->zoom_active == (z >= 1.0f ? 1 : 0));
            break;
        }
        case 1:
            check(Orvalis_AudioZoom_SamplingRateConfig(inst, static_cast<int8_t>(in.u8())) == AZ_OK);
            configured = true;
            break;
        case 2: create(in); break;
        default: {
            const int32_t count = fuzz_count(in);
            const bool in_place = in.u8() & 1;
            b.fill(in, noise, in_place);
            const bool pass = passes_through(inst->zoom_pos);
            if (!configured && !pass && count >= 0) {
                // Never configured: refused, nothing touched.
                check(Orvalis_AudioZoom_Exe(inst, in_place ? b.dst.data() : b.src.data(),
                                            b.dst.data(), count) == AZ_ERR_NOT_CONFIGURED);
                b.check_untouched();
                break;
            }
            check(Orvalis_AudioZoom_Exe(inst, in_place ? b.dst.data() : b.src.data(),
                                        b.dst.data(), count) == AZ_OK);
            azfuzz::stats.frames += count > 0 ? static_cast<uint32_t>(count) / 2 : 0;
            if (pass) b.check_copied(count);
            break;
        }
        }
        check(inst->buffers == owned && owned->left == left);
        if (configured) {
            check(inst->in_fill + inst->out_pending == 256);
            check(inst->in_fill >= 0 && inst->in_fill <= 255);
        }
    }
};

// The wrapper layer: the process-wide slot, created and released at will.
struct WrapperLayer {
    bool live = false;
    float zoom = -1.0f;

    void step(azfuzz::Input &in, azfuzz::Noise &noise, Buffers &b) {
        switch (in.u8() % 5) {
        case 0:
            check(Tovelin_AudioZoom_wrapper_Init(static_cast<int8_t>(in.u8()), in.special_f32()) ==
                  AZ_ZOOM_BELOW_ONE);
            live = true;
            zoom = -1.0f;
            break;
        case 1: {
            const float z = in.special_f32();
            check(Tovelin_AudioZoom_wrapper_SetPar(z) ==
                  (live ? expected_zoom_status(z) : AZ_ERR_NO_INSTANCE));
            if (live) zoom = z;
            break;
        }
        case 2:
            Tovelin_AudioZoom_wrapper_DeInit();
            live = false;
            break;
        default: {
            const int32_t count = fuzz_count(in);
            const bool in_place = in.u8() & 1;
            b.fill(in, noise, in_place);
            const int32_t rc = Tovelin_AudioZoom_wrapper_Exe(
                b.dst.data(), in_place ? b.dst.data() : b.src.data(), count);
            if (live) azfuzz::stats.frames += count > 0 ? static_cast<uint32_t>(count) / 2 : 0;
            if (!live) {
                check(rc == AZ_ERR_NO_INSTANCE);
                b.check_untouched();
            } else {
                check(rc == AZ_OK);
                if (passes_through(zoom)) b.check_copied(count);
            }
            break;
        }
        }
    }
};

// The C++ wrapper: construction accepts exactly the documented rates and
// zoom_max range; set_zoom exactly 0..zoom_max; a processed stream begins
// with 512 zero frames after construction, reset and (pass_through mode)
// every resume.
struct CppLayer {
    std::optional<tovelin::AudioZoom> az;
    std::size_t since_start = 0;  // processed frames since the stream (re)started

    void step(azfuzz::Input &in, azfuzz::Noise &noise, Buffers &b) {
        switch (in.u8() % 6) {
        case 0: {
            az.reset();
            const int rates[] = {16000, 22050, 24000, 32000, 44100, 48000, 8000, 0, -1, 96000};
            const int rate = rates[in.u8() % std::size(rates)];
            const float zoom_max = in.special_f32();
            const auto mode = (in.u8() & 1) ? tovelin::AudioZoom::Mode::pass_through
                                            : tovelin::AudioZoom::Mode::constant_latency;
            const bool valid =
                tovelin::audiozoom_rate_code(rate).has_value() && tovelin::valid_zoom_max(zoom_max);
            try {
                az.emplace(rate, zoom_max, mode);
                check(valid);
            } catch (const std::invalid_argument &) {
                check(!valid);
            }
            since_start = 0;
            break;
        }
        case 1: {
            if (!az) break;
            const float z = in.special_f32();
            const bool valid = tovelin::valid_zoom(z, az->zoom_max());
            try {
                if (in.u8() & 1) az->set_zoom(tovelin::clamp_zoom(z, az->zoom_max()));
                else az->set_zoom(z), check(valid);
            } catch (const std::invalid_argument &) {
                check(!valid);
            }
            break;
        }
        case 2: {
            if (!az) break;
            const float m = in.special_f32();
            try {
                az->set_zoom_max(m);
                check(tovelin::valid_zoom_max(m));
            } catch (const std::invalid_argument &) {
                check(!tovelin::valid_zoom_max(m));
            }
            break;
        }
        case 3:
            if (az) az->reset(), since_start = 0;
            break;
        default: {
            if (!az) break;
            const std::size_t frames = (in.u32() % (kMaxCount + 8)) / 2;
            const bool in_place = in.u8() & 1;
            b.fill(in, noise, in_place);
            const bool pass = az->latency() == 0;
            if (pass) since_start = 0;  // the next processed call restarts the stream
            az->process_frames(in_place ? b.dst.data() : b.src.data(), b.dst.data(), frames);
            azfuzz::stats.frames += frames;
            if (pass) {
                b.check_copied(static_cast<int32_t>(2 * frames));
                break;
            }
            for (std::size_t i = 0; i < frames && since_start + i < 512; ++i)
                check(b.dst[2 * i] == 0 && b.dst[2 * i + 1] == 0);
            since_start += frames;
            break;
        }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    azfuzz::Input in(data, size);
    azfuzz::Noise noise(in.u32());
    Buffers buffers;
    InstanceLayer instance;
    WrapperLayer wrapper;
    CppLayer cpp;
    instance.create(in);
    if (in.u8() & 1) {
        check(Orvalis_AudioZoom_SamplingRateConfig(instance.inst, static_cast<int8_t>(in.u8())) ==
              AZ_OK);
        instance.configured = true;
    }
    for (int calls = 0; in.more() && calls < 64; ++calls) {
        azfuzz::stats.call();  // each step makes one host call
        switch (in.u8() % 3) {
        case 0: instance.step(in, noise, buffers); break;
        case 1: wrapper.step(in, noise, buffers); break;
        default: cpp.step(in, noise, buffers); break;
        }
    }
    Orvalis_AudioZoom_DeInit(instance.inst);
    Tovelin_AudioZoom_wrapper_DeInit();
    azfuzz::stats.exec_done();
    return 0;
}
