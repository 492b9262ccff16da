// kernel_icount.cpp - instruction count per call of each kernel of the
// block chain, in the chain's order, on the chain's own data: an instance
// (48 kHz, zoom_max 4, zoom 3) runs 24 blocks of the scene of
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

// Labels an interval "<prefix><name>" and starts it.
void begin(const char *prefix, const char *name) {
    char label[64];
    std::snprintf(label, sizeof label, "%s%s", prefix, name);
    az_icount_begin(label);
}

// The chain's word passes on copies of one block: the headroom, the delay
// with the centre subtraction and the shift to 16-bit units, the shift back
// to 32-bit words, the output shifts, and the processing call's host
// conversions in and out.
void word_passes(AudioZoomInstance *inst, const int32_t *left, const int32_t *right, const int32_t *centre,
                 const char *prefix) {
    const AzFastForms &f = az_fast_forms();
    static int32_t l[kFrames], r[kFrames], c[kFrames];
    static int16_t host[2 * kFrames];
    std::memcpy(l, left, sizeof l);
    std::memcpy(r, right, sizeof r);
    begin(prefix, "headroom");
    f.shift_right_pair(l, r, kFrames, 3);
    az_icount_stop();
    begin(prefix, "delay_centre");
    inst->delay_idx = f.delay_subtract_to16(l, r, c, centre, inst->delay_left, inst->delay_right, inst->delay_idx,
                                            kFrames);
    az_icount_stop();
    begin(prefix, "shift_to_32");
    f.shift_left_pair(l, r, kFrames, 16);
    az_icount_stop();
    begin(prefix, "output_shifts");
    f.restore_to_output(l, r, kFrames);
    f.shift_left(c, kFrames, 3);
    az_icount_stop();
    begin(prefix, "host16");
    f.to_host16(l, r, host, kFrames);
    f.from_host16(host, l, r, kFrames);
    az_icount_stop();
}

// One block through the centre frame's kernels and the conditioning, the
// way the chain calls them; left/right are the block after the headroom.
void measured_pass(AudioZoomInstance *inst, const int32_t *left, const int32_t *right, const char *prefix) {
    const AzFastForms &f = az_fast_forms();
    AzCntrState *st = &inst->cntr;
    const AzTableSet *tab = &inst->tables;
    ComplexQ31 *frame = st->cpxbuf_left;
    static int32_t centre[kFrames], l16[kFrames], r16[kFrames], c16[kFrames];

    begin(prefix, "fill_cpxbuf");
    f.fill(left, right, frame + 256, tab->sin_tab + 256);
    az_icount_stop();
    begin(prefix, "fft_forward");
    f.fft_forward(frame, 512, tab->twiddle_tab);
    az_icount_stop();
    begin(prefix, "bit_reverse");
    f.bit_reverse(frame, 512, tab->bitrev_tab);
    az_icount_stop();
    begin(prefix, "split");
    f.split(st->cpxbuf_left, st->cpxbuf_right);
    az_icount_stop();
    st->out_scale = inst->cntr_scale;
    begin(prefix, "separation");
    f.separation(st, tab);
    az_icount_stop();
    begin(prefix, "conj_completion");
    f.cpx_conj(st->cpxbuf_cntr, st->cpxbuf_left, st->cpxbuf_right);
    az_icount_stop();
    begin(prefix, "bit_reverse");
    f.bit_reverse(st->cpxbuf_cntr, 512, tab->bitrev_tab);
    az_icount_stop();
    begin(prefix, "fft_inverse");
    f.fft_inverse(st->cpxbuf_cntr, 512, tab->twiddle_tab);
    az_icount_stop();
    begin(prefix, "overlap_add");
    f.overlap_add(centre, nullptr, st->overlab_hist, nullptr, st->cpxbuf_cntr, tab->sin_tab);
    az_icount_stop();
    f.fill(left, right, frame, tab->sin_tab);

    // Conditioning on the delayed block and its centre, in 16-bit units.
    for (int i = 0; i < kFrames; ++i) {
        l16[i] = az::sub32(left[i], centre[i]) >> 16;
        r16[i] = az::sub32(right[i], centre[i]) >> 16;
        c16[i] = centre[i] >> 16;
    }
    int32_t *const channels[3] = {l16, r16, c16};
    begin(prefix, "highpass3");
    f.highpass3(channels, kFrames, inst->hpf_coef, az::process_context.highpass);
    az_icount_stop();
    const float centre_gain = getCenterGain(inst->zoom_max, inst->zoom_pos);
    const float ambient_gain = getAmbientGain(inst->zoom_max, inst->zoom_pos);
    begin(prefix, "mix");
    f.mix_block(l16, r16, c16, kFrames, centre_gain, ambient_gain);
    az_icount_stop();
    for (int i = 0; i < kFrames; ++i) {
        l16[i] = az::shl32(l16[i], 16);
        r16[i] = az::shl32(r16[i], 16);
    }
    begin(prefix, "limiter");
    f.limiter(inst->cntr, inst->tables.hann_tab, l16, r16, kFrames, 0);
    az_icount_stop();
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
    return 0;
}
