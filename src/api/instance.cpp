// instance.cpp - instance layer of the host interface: creation, rate
// configuration, zoom setter, processing call and release.
#include <cstring>

#include "api/alloc.h"
#include "api/api.h"
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms.h"
#include "fixed_point.h"
#include "spectral/spectral.h"
#include "tables/tables.h"
#include "tovelin_audiozoom.h"

static_assert(AZ_VERSION == AZ_PROJECT_VERSION_PATCH, "AZ_VERSION is the patch number of the project version");

namespace {

constexpr int kChannelWords = 2048;

// The centre output scale every processing call stores in the record's
// cntr_scale (Q31, 1 - 2^-31); the centre frame copies it to out_scale,
// which the separation reads.
constexpr int32_t kCentreScaleQ31 = 0x7FFFFFFF;

// One processing call of at most 2048 frames (n = frames, n >= 0) on the
// working state of ctx.
void process_frames(AudioZoomInstance *inst, const az::WorkContext &ctx, const int16_t *src, int16_t *dst,
                    int32_t n) {
    inst->cntr_scale = kCentreScaleQ31;

    if (az_zoom_passes_through(inst->zoom_pos)) {
        if (src != dst) {
            for (int32_t i = 0; i < 2 * n; ++i) dst[i] = src[i];
        }
        return;
    }

    AzChannelBuffers *b = inst->buffers;
    b->count = n;
    if (n == 0) {
        az::stream_process(inst, ctx, &az::block_chain);
        return;
    }
    // All input is read before any output is written, so dst may equal src.
    const AzFastForms &fast = az_fast_forms();
    fast.from_host16(src, b->left, b->right, n);
    az::stream_process(inst, ctx, &az::block_chain);
    fast.to_host16(b->left, b->right, dst, n);
}

}  // namespace

namespace az {

AudioZoomInstance *create_instance() {
    auto *inst = static_cast<AudioZoomInstance *>(alloc_bytes(sizeof(AudioZoomInstance)));
    if (inst == nullptr) return nullptr;
    std::memset(inst, 0, sizeof(*inst));

    auto *b = static_cast<AzChannelBuffers *>(alloc_bytes(sizeof(AzChannelBuffers)));
    if (b == nullptr) {
        free_bytes(inst);
        return nullptr;
    }
    std::memset(b, 0, sizeof(*b));
    inst->buffers = b;

    const std::size_t bytes = kChannelWords * sizeof(int32_t);
    b->left = static_cast<int32_t *>(alloc_bytes(bytes));
    b->right = static_cast<int32_t *>(alloc_bytes(bytes));
    b->cntr = static_cast<int32_t *>(alloc_bytes(bytes));
    if (b->left == nullptr || b->right == nullptr || b->cntr == nullptr) {
        release_instance(inst);  // frees exactly what was obtained
        return nullptr;
    }
    return inst;
}

int32_t configure_rate(AudioZoomInstance *inst, int32_t code) {
    if (inst == nullptr) return AZ_ERR_NO_INSTANCE;

    // The range check is decided on the looked-up rate, before anything
    // changes, and reported after the restart, which runs whatever it says
    // (no rate code gives a rate outside the range).
    const RateInfo &rate = rate_of_code(code);
    const bool in_range = static_cast<uint32_t>(rate.hz) - 16000u <= 32000u;
    inst->sample_rate = rate.hz;
    inst->hpf_coef = rate.hpf;

    az_Table_init(inst);
    depth_init(inst);
    limiter_init(inst->cntr, inst->sample_rate);
    az_doDelay_init(inst);

    inst->in_fill = 0;
    inst->out_pending = 256;
    std::memset(inst->in_carry_left, 0, sizeof(inst->in_carry_left));
    std::memset(inst->in_carry_right, 0, sizeof(inst->in_carry_right));
    std::memset(inst->out_carry_left, 0, sizeof(inst->out_carry_left));
    std::memset(inst->out_carry_right, 0, sizeof(inst->out_carry_right));
    std::memset(inst->out_carry_cntr, 0, sizeof(inst->out_carry_cntr));

    return in_range ? AZ_OK : AZ_ERR_RATE;
}

int32_t set_zoom(AudioZoomInstance *inst, float zoom) {
    if (inst == nullptr) return AZ_ERR_NO_INSTANCE;
    inst->zoom_pos = zoom;
    inst->zoom_active = (zoom >= 1.0f) ? 1 : 0;  // ordered: NaN gives 0
    return (zoom < 1.0f) ? AZ_ZOOM_BELOW_ONE : AZ_OK;
}

int32_t process(AudioZoomInstance *inst, const int16_t *src, int16_t *dst, int32_t count, const WorkContext &ctx) {
    if (inst == nullptr || src == nullptr || dst == nullptr) return AZ_ERR_NO_INSTANCE;
    if (count < 0) return AZ_OK;  // nothing read, written or changed
    // The engine needs the tables and set-ups of a rate configuration, which
    // always leaves a sample rate; a created instance has none.
    if (inst->sample_rate == 0 && !az_zoom_passes_through(inst->zoom_pos)) return AZ_ERR_NOT_CONFIGURED;

    // Calls longer than the 2048-sample channel buffers run as consecutive
    // chunks; the engine's output does not depend on how a stream is cut.
    int32_t frames = count >> 1;
    do {
        const int32_t n = frames < AZ_MAX_FRAMES ? frames : AZ_MAX_FRAMES;
        process_frames(inst, ctx, src, dst, n);
        src += 2 * n;
        dst += 2 * n;
        frames -= n;
    } while (frames > 0);
    return AZ_OK;
}

void release_instance(AudioZoomInstance *inst) {
    if (inst == nullptr) return;
    AzChannelBuffers *b = inst->buffers;
    if (b != nullptr) {
        free_bytes(b->left);
        free_bytes(b->right);
        free_bytes(b->cntr);
        free_bytes(b);
    }
    free_bytes(inst);
}

}  // namespace az

extern "C" {

AudioZoomInstance *Orvalis_AudioZoom_Init(void) { return az::create_instance(); }
int32_t Orvalis_AudioZoom_SamplingRateConfig(AudioZoomInstance *inst, int32_t code) {
    return az::configure_rate(inst, code);
}
int32_t Orvalis_AudioZoom_ZoomPosConfig(AudioZoomInstance *inst, float zoom) { return az::set_zoom(inst, zoom); }
int32_t Orvalis_AudioZoom_Exe(AudioZoomInstance *inst, const int16_t *src, int16_t *dst, int32_t count) {
    return az::process(inst, src, dst, count, az::process_context);
}
void Orvalis_AudioZoom_DeInit(AudioZoomInstance *inst) { az::release_instance(inst); }

int32_t obx_az_check_version(void) { return AZ_PROJECT_VERSION_PATCH; }

}  // extern "C"
