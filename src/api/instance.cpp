// instance.cpp - instance layer of the host interface: creation, rate
// configuration, zoom setter, processing call and release.
#include <cstring>

#include "api/alloc.h"
#include "engine/float_conv.h"
#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr int kChannelWords = 2048;

struct RateEntry {
    int32_t rate;
    const AzBiquadCoef *hpf;
};

// Rate codes 1..5; every other code selects 48000 Hz.
const RateEntry kRateCodes[5] = {
    {44100, &fCoeff_HPF_44k}, {32000, &fCoeff_HPF_32k}, {24000, &fCoeff_HPF_24k},
    {22050, &fCoeff_HPF_22k}, {16000, &fCoeff_HPF_16k},
};

// One processing call of at most 2048 frames (n = frames, n >= 0).
void process_frames(AudioZoomInstance *inst, const int16_t *src, int16_t *dst, int32_t n) {
    inst->cntr_scale = 0x7FFFFFFF;

    // Pass-through for every zoom position up to 1.0 in single precision:
    // trunc(zoom * 10 - 11) < 0. Each step is one IEEE single operation.
    const float t = inst->zoom_pos * 10.0f - 11.0f;
    if (az::trunc_to_int32(t) < 0) {
        if (src != dst) {
            for (int32_t i = 0; i < 2 * n; ++i) dst[i] = src[i];
        }
        return;
    }

    AzChannelBuffers *b = inst->buffers;
    b->count = n;
    if (n == 0) {
        TavoAudioZoom_Exe(inst);
        return;
    }
    // All input is read before any output is written, so dst may equal src.
    for (int32_t i = 0; i < n; ++i) {
        b->left[i] = az::shl32(src[2 * i], 16);
        b->right[i] = az::shl32(src[2 * i + 1], 16);
    }
    TavoAudioZoom_Exe(inst);
    for (int32_t i = 0; i < n; ++i) {
        dst[2 * i] = static_cast<int16_t>(b->left[i]);
        dst[2 * i + 1] = static_cast<int16_t>(b->right[i]);
    }
}

}  // namespace

extern "C" {

AudioZoomInstance *Orvalis_AudioZoom_Init(void) {
    auto *inst = static_cast<AudioZoomInstance *>(az::alloc_bytes(sizeof(AudioZoomInstance)));
    if (inst == nullptr) return nullptr;
    std::memset(inst, 0, sizeof(*inst));

    auto *b = static_cast<AzChannelBuffers *>(az::alloc_bytes(sizeof(AzChannelBuffers)));
    if (b == nullptr) {
        az::free_bytes(inst);
        return nullptr;
    }
    std::memset(b, 0, sizeof(*b));
    inst->buffers = b;

    const std::size_t bytes = kChannelWords * sizeof(int32_t);
    b->left = static_cast<int32_t *>(az::alloc_bytes(bytes));
    b->right = static_cast<int32_t *>(az::alloc_bytes(bytes));
    b->cntr = static_cast<int32_t *>(az::alloc_bytes(bytes));
    if (b->left == nullptr || b->right == nullptr || b->cntr == nullptr) {
        Orvalis_AudioZoom_DeInit(inst);  // frees exactly what was obtained
        return nullptr;
    }
    return inst;
}

int32_t Orvalis_AudioZoom_SamplingRateConfig(AudioZoomInstance *inst, int32_t code) {
    if (inst == nullptr) return AZ_ERR_NO_INSTANCE;

    const uint32_t index = static_cast<uint32_t>(code) - 1u;
    if (index < 5u) {
        inst->sample_rate = kRateCodes[index].rate;
        inst->hpf_coef = kRateCodes[index].hpf;
    } else {
        inst->sample_rate = 48000;
        inst->hpf_coef = &fCoeff_HPF_48k;
    }

    az_Table_init(inst);
    az_depth_init(inst);
    az_limiter_init(inst);
    az_doDelay_init(inst);

    inst->in_fill = 0;
    inst->out_pending = 256;
    std::memset(inst->in_carry_left, 0, sizeof(inst->in_carry_left));
    std::memset(inst->in_carry_right, 0, sizeof(inst->in_carry_right));
    std::memset(inst->out_carry_left, 0, sizeof(inst->out_carry_left));
    std::memset(inst->out_carry_right, 0, sizeof(inst->out_carry_right));
    std::memset(inst->out_carry_cntr, 0, sizeof(inst->out_carry_cntr));

    if (static_cast<uint32_t>(inst->sample_rate) - 16000u > 32000u) return AZ_ERR_RATE;
    return AZ_OK;
}

int32_t Orvalis_AudioZoom_ZoomPosConfig(AudioZoomInstance *inst, float zoom) {
    if (inst == nullptr) return AZ_ERR_NO_INSTANCE;
    inst->zoom_pos = zoom;
    inst->zoom_active = (zoom >= 1.0f) ? 1 : 0;  // ordered: NaN gives 0
    return (zoom < 1.0f) ? AZ_ZOOM_BELOW_ONE : AZ_OK;
}

int32_t Orvalis_AudioZoom_Exe(AudioZoomInstance *inst, const int16_t *src, int16_t *dst,
                              int32_t count) {
    if (inst == nullptr || src == nullptr || dst == nullptr) return AZ_ERR_NO_INSTANCE;
    if (count < 0) return AZ_OK;  // nothing read, written or changed

    // Calls longer than the 2048-sample channel buffers run as consecutive
    // chunks; the engine's output does not depend on how a stream is cut.
    int32_t frames = count >> 1;
    do {
        const int32_t n = frames < AZ_MAX_FRAMES ? frames : AZ_MAX_FRAMES;
        process_frames(inst, src, dst, n);
        src += 2 * n;
        dst += 2 * n;
        frames -= n;
    } while (frames > 0);
    return AZ_OK;
}

void Orvalis_AudioZoom_DeInit(AudioZoomInstance *inst) {
    if (inst == nullptr) return;
    AzChannelBuffers *b = inst->buffers;
    if (b != nullptr) {
        az::free_bytes(b->left);
        az::free_bytes(b->right);
        az::free_bytes(b->cntr);
        az::free_bytes(b);
    }
    az::free_bytes(inst);
}

int32_t obx_az_check_version(void) { return AZ_VERSION; }

}  // extern "C"
