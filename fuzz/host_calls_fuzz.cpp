// Fuzzes sequences of host calls of the instance layer: rate codes, zoom
// positions (any float: NaN, infinities, huge), zoom_max, counts of any
// sign and size, in-place and separate buffers. Checks the framing
// invariant, bit-exact pass-through, and that the owned buffers survive;
// the sanitizers catch everything else.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr int32_t kMaxCount = 2 * 5000 + 1;

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    azfuzz::Input in(data, size);
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    if (inst == nullptr) return 0;
    inst->zoom_max = (in.u8() & 1) ? in.f32() : 4.0f;
    Orvalis_AudioZoom_SamplingRateConfig(inst, static_cast<int8_t>(in.u8()));
    AzChannelBuffers *const owned = inst->buffers;
    int32_t *const left = owned->left;

    std::vector<int16_t> src(kMaxCount + 8), dst(kMaxCount + 8);
    azfuzz::Noise noise(in.u32());
    for (int calls = 0; in.more() && calls < 64; ++calls) {
        switch (in.u8() % 4) {
        case 0:
            Orvalis_AudioZoom_ZoomPosConfig(inst, (in.u8() & 1) ? in.f32() : 1.0f + (in.u8() / 64.0f));
            break;
        case 1:
            Orvalis_AudioZoom_SamplingRateConfig(inst, static_cast<int8_t>(in.u8()));
            break;
        default: {
            const int32_t count = static_cast<int32_t>(in.u32() % (kMaxCount + 8)) - 4;
            const int shift = in.u8() % 16;
            for (auto &v : src) v = static_cast<int16_t>(static_cast<int32_t>(noise.next()) >> (16 + shift));
            const bool in_place = in.u8() & 1;
            if (in_place) dst = src;
            Orvalis_AudioZoom_Exe(inst, in_place ? dst.data() : src.data(), dst.data(), count);
            const bool pass = az_zoom_passes_through(inst->zoom_pos) != 0;
            if (pass && count > 0) {
                for (int32_t i = 0; i < (count & ~1); ++i) check(dst[i] == src[i]);
            }
            break;
        }
        }
        check(inst->in_fill + inst->out_pending == 256);
        check(inst->in_fill >= 0 && inst->in_fill <= 255);
        check(inst->buffers == owned && owned->left == left);
    }
    Orvalis_AudioZoom_DeInit(inst);
    return 0;
}
