// centre_frame.cpp - short-time analysis and synthesis of the centre channel:
// 512-point frames, hop 256, the sine window az_sinTab for both analysis and
// synthesis, overlap-add.
//
// Scaling: an input sample x (|x| <= 2^28 after the headroom) enters the
// frame as x w / 2^37, below 2^22; the forward transform gains up to 512, so
// every bin stays inside 32 bits. The centre spectrum is divided by 8 before
// the unnormalised inverse transform (gain 512), so the inverse frame is the
// windowed centre signal on the scale of the input (512 / (64 * 8) = 1), and
// the synthesis window and overlap-add give the centre block on that scale.
// The frame analysed in call t is [block t-1, block t]; its first half meets
// the history saved in call t-1, so out is the centre of block t-1.
#include "fast_forms.h"
#include "separation/separation.h"
#include "spectral/spectral.h"
#include "tovelin_audiozoom.h"

namespace az {

void centre_analysis(AzCntrState &st, const AzTableSet &tab, const int32_t *left, const int32_t *right) {
    ComplexQ31 *frame = st.cpxbuf_left;
    // The first half of the frame already holds the previous block, windowed
    // by the first window half at the end of the previous call.
    const AzFastForms &f = az_fast_forms();
    f.fill(left, right, frame + 256, tab.sin_tab + 256);
    f.fft_forward(frame, 512, tab.twiddle_tab);
    f.bit_reverse(frame, 512, tab.bitrev_tab);
    f.split(st.cpxbuf_left, st.cpxbuf_right);
}

void centre_synthesis(AzCntrState &st, const AzTableSet &tab, const int32_t *left, const int32_t *right,
                      int32_t *out) {
    // Only bins 0..256 of the centre spectrum come from the separation; the
    // conjugate completion rebuilds 257..511, so the inverse frame is real.
    const AzFastForms &f = az_fast_forms();
    f.cpx_conj(st.cpxbuf_cntr, st.cpxbuf_left, st.cpxbuf_right);
    f.bit_reverse(st.cpxbuf_cntr, 512, tab.bitrev_tab);
    f.fft_inverse(st.cpxbuf_cntr, 512, tab.twiddle_tab);
    f.overlap_add(out, nullptr, st.overlab_hist, nullptr, st.cpxbuf_cntr, tab.sin_tab);

    // The current block, by the first window half, opens the next frame
    // (over the left spectrum, which nothing reads any more).
    f.fill(left, right, st.cpxbuf_left, tab.sin_tab);
}

void centre_frame(AudioZoomInstance *inst, const int32_t *left, const int32_t *right, int32_t *out,
                  SeparationStep separate) {
    AzCntrState &st = inst->cntr;
    centre_analysis(st, inst->tables, left, right);
    st.out_scale = inst->cntr_scale;
    separate(&st, &inst->tables);
    centre_synthesis(st, inst->tables, left, right, out);
}

// Restarts the centre path: the next frame starts from a zero previous block
// and a zero history. cpxbuf_cntr is left as it is: every bin of it that is
// read is written earlier in the same frame. The table pointers must be set.
void depth_init(AudioZoomInstance *inst) {
    az_mkcntr_init(inst);
    for (ComplexQ31 &c : inst->cntr.cpxbuf_left) c = {0, 0};
    for (ComplexQ31 &c : inst->cntr.cpxbuf_right) c = {0, 0};
}

}  // namespace az

extern "C" {

void az_mkcntr_proc(AudioZoomInstance *inst, int32_t *out) {
    az::centre_frame(inst, inst->buffers->left, inst->buffers->right, out, az_fast_forms().separation);
}

// Separation set-up for the configured rate, then a zero overlap history.
void az_mkcntr_init(AudioZoomInstance *inst) {
    AzCntrState *st = &inst->cntr;
    az::separation_init(inst->sample_rate, &st->band_count, &st->band_edges, st, &inst->tables);
    az_overlabadd_init(st);
}

void az_depth_init(AudioZoomInstance *inst) { az::depth_init(inst); }

}  // extern "C"
