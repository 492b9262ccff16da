// kernel_icount.cpp - instruction count per call of each kernel of the
// list (kernels.h), labelled by its stem, in the chain's order, on the
// chain's own data; a kernel of the list left unmeasured fails the run. An
// instance (48 kHz, zoom_max 4, zoom 3) runs 24 blocks of the scene of
// icount_signal.h, then each of 4 further blocks goes through the centre
// frame, the conditioning and the word passes kernel by kernel, each call
// one measured interval. Every pass runs twice from the same saved state:
// once with the portable kernels ("portable:" labels) and once with the
// forms the library selected ("fast:" labels). Run under scripts/icount.sh.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/engine.h"
#include "fast_forms.h"
#include "fixed_point.h"
#include "icount_marks.h"
#include "icount_signal.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr int kFrames = 256, kWarmup = 24, kPasses = 4;

// The kernels of the list (kernels.h), by stem; each must be measured.
enum Kernel : int {
#define AZ_KERNEL_ENUMERATOR(stem, ret, params, portable) k_##stem,
    AZ_KERNELS(AZ_KERNEL_ENUMERATOR)
#undef AZ_KERNEL_ENUMERATOR
    kKernels
};
constexpr const char *kStems[] = {
#define AZ_KERNEL_STEM(stem, ret, params, portable) #stem,
    AZ_KERNELS(AZ_KERNEL_STEM)
#undef AZ_KERNEL_STEM
};
bool g_measured[kKernels];

// Labels an interval "<prefix><name>" and starts it.
void begin(const char *prefix, const char *name) {
    char label[64];
    std::snprintf(label, sizeof label, "%s%s", prefix, name);
    az_icount_begin(label);
}

// One call of kernel stem as one interval "<prefix>stem".
#define AZ_MEASURE(stem, call)       \
    do {                             \
        begin(prefix, #stem);        \
        call;                        \
        az_icount_stop();            \
        g_measured[k_##stem] = true; \
    } while (0)

// The chain's word passes on copies of one block: the headroom, the delay
// with the centre subtraction and the shift to 16-bit units, the shift back
// to 32-bit words, the output shifts, the processing call's host
// conversions out and in, and the centre's shift of a block with the zoom
// off.
void word_passes(AudioZoomInstance *inst, const int32_t *left, const int32_t *right, const int32_t *centre,
                 const char *prefix) {
    const AzFastForms &f = az_fast_forms();
    static int32_t l[kFrames], r[kFrames], c[kFrames];
    static int16_t host[2 * kFrames];
    std::memcpy(l, left, sizeof l);
    std::memcpy(r, right, sizeof r);
    AZ_MEASURE(shift_right_pair, f.shift_right_pair(l, r, kFrames, 3));
    AZ_MEASURE(delay_subtract_to16, inst->delay_idx = f.delay_subtract_to16(l, r, c, centre, inst->delay_left,
                                                                            inst->delay_right, inst->delay_idx,
                                                                            kFrames));
    AZ_MEASURE(shift_left_pair, f.shift_left_pair(l, r, kFrames, 16));
    AZ_MEASURE(restore_to_output, f.restore_to_output(l, r, kFrames));
    AZ_MEASURE(shift_left, f.shift_left(c, kFrames, 3));
    AZ_MEASURE(to_host16, f.to_host16(l, r, host, kFrames));
    AZ_MEASURE(from_host16, f.from_host16(host, l, r, kFrames));
    // The centre's shift to 16-bit units of a block with the zoom off.
    std::memcpy(c, centre, sizeof c);
    AZ_MEASURE(shift_right, f.shift_right(c, kFrames, 16));
}

// One block through the centre frame's kernels and the conditioning, the
// way the chain calls them; left/right are the block after the headroom.
void measured_pass(AudioZoomInstance *inst, const int32_t *left, const int32_t *right, const char *prefix) {
    const AzFastForms &f = az_fast_forms();
    AzCntrState *st = &inst->cntr;
    const AzTableSet *tab = &inst->tables;
    ComplexQ31 *frame = st->cpxbuf_left;
    static int32_t centre[kFrames], l16[kFrames], r16[kFrames], c16[kFrames];

    AZ_MEASURE(fill, f.fill(left, right, frame + 256, tab->sin_tab + 256));
    AZ_MEASURE(fft_forward, f.fft_forward(frame, 512, tab->twiddle_tab));
    AZ_MEASURE(bit_reverse, f.bit_reverse(frame, 512, tab->bitrev_tab));
    AZ_MEASURE(split, f.split(st->cpxbuf_left, st->cpxbuf_right));
    st->out_scale = inst->cntr_scale;
    AZ_MEASURE(separation, f.separation(st, tab));
    AZ_MEASURE(cpx_conj, f.cpx_conj(st->cpxbuf_cntr, st->cpxbuf_left, st->cpxbuf_right));
    AZ_MEASURE(bit_reverse, f.bit_reverse(st->cpxbuf_cntr, 512, tab->bitrev_tab));
    AZ_MEASURE(fft_inverse, f.fft_inverse(st->cpxbuf_cntr, 512, tab->twiddle_tab));
    AZ_MEASURE(overlap_add, f.overlap_add(centre, nullptr, st->overlab_hist, nullptr, st->cpxbuf_cntr, tab->sin_tab));
    f.fill(left, right, frame, tab->sin_tab);

    // Conditioning on the delayed block and its centre, in 16-bit units.
    for (int i = 0; i < kFrames; ++i) {
        l16[i] = az::sub32(left[i], centre[i]) >> 16;
        r16[i] = az::sub32(right[i], centre[i]) >> 16;
        c16[i] = centre[i] >> 16;
    }
    int32_t *const channels[3] = {l16, r16, c16};
    AZ_MEASURE(highpass3, f.highpass3(channels, kFrames, inst->hpf_coef, az::process_context.highpass));
    const float centre_gain = getCenterGain(inst->zoom_max, inst->zoom_pos);
    const float ambient_gain = getAmbientGain(inst->zoom_max, inst->zoom_pos);
    static int32_t l16b[kFrames], r16b[kFrames];  // the bounded mix on copies
    std::memcpy(l16b, l16, sizeof l16b);
    std::memcpy(r16b, r16, sizeof r16b);
    AZ_MEASURE(mix_block, f.mix_block(l16, r16, c16, kFrames, centre_gain, ambient_gain));
    AZ_MEASURE(mix_block16, f.mix_block16(l16b, r16b, c16, kFrames, centre_gain, ambient_gain));
    for (int i = 0; i < kFrames; ++i) {
        l16[i] = az::shl32(l16[i], 16);
        r16[i] = az::shl32(r16[i], 16);
    }
    AZ_MEASURE(limiter, f.limiter(inst->cntr, inst->tables.hann_tab, l16, r16, kFrames, 0));
    word_passes(inst, left, right, centre, prefix);
}

}  // namespace

int main() {
    static int16_t in[2 * kFrames], out[2 * kFrames];
    static int32_t left[kPasses][kFrames], right[kPasses][kFrames];
    AzScene scene = {12345u, 0u, 0u};
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    if (inst == nullptr) return 1;
    inst->zoom_max = 4.0f;
    Orvalis_AudioZoom_SamplingRateConfig(inst, 0);
    Orvalis_AudioZoom_ZoomPosConfig(inst, 3.0f);
    for (int b = 0; b < kWarmup; ++b) {
        az_scene_fill(&scene, in, kFrames);
        Orvalis_AudioZoom_Exe(inst, in, out, 2 * kFrames);
    }
    for (int p = 0; p < kPasses; ++p) {
        az_scene_fill(&scene, in, kFrames);
        for (int i = 0; i < kFrames; ++i) {
            left[p][i] = az::asr32(az::shl32(in[2 * i], 16), 3);
            right[p][i] = az::asr32(az::shl32(in[2 * i + 1], 16), 3);
        }
    }

    // Both selections start from the same instance and filter memories.
    static AudioZoomInstance saved;
    static AzBiquadState saved_iir[28];
    std::memcpy(&saved, inst, sizeof saved);
    std::memcpy(saved_iir, iir32str, sizeof saved_iir);
    az_icount_begin("overhead");
    az_icount_stop();
    for (const bool portable : {true, false}) {
        std::memcpy(inst, &saved, sizeof saved);
        std::memcpy(iir32str, saved_iir, sizeof saved_iir);
        az_select_tier(portable ? AzTier::portable : kAzTopTier);
        for (int p = 0; p < kPasses; ++p) measured_pass(inst, left[p], right[p], portable ? "portable:" : "fast:");
    }
    std::fprintf(stderr, "isa %s\n", az_fast_forms().isa);
    Orvalis_AudioZoom_DeInit(inst);
    // Every kernel of the list has its count.
    int missing = 0;
    for (int k = 0; k < kKernels; ++k) {
        if (!g_measured[k]) {
            std::fprintf(stderr, "error: kernel %s not measured\n", kStems[k]);
            missing = 1;
        }
    }
    return missing;
}
