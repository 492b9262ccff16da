// spectral.h - internal interface of the spectral subsystem: the centre
// analysis and synthesis frame on explicit blocks, and its set-up.
#ifndef AZ_SPECTRAL_SPECTRAL_H
#define AZ_SPECTRAL_SPECTRAL_H

#include <cstdint>

#include "tovelin_audiozoom.h"

namespace az {

// Builds bins 0..256 of st->cpxbuf_cntr from bins 0..256 of the left and
// right spectra, with the output scale st->out_scale.
using SeparationStep = void (*)(AzCntrState *st, const AzTableSet *tables);

// Analysis of one 256-sample block (left, right at x * 8192, |x| <= 2^28):
// the block, by the second window half, completes the frame the previous
// call opened; the frame is transformed (bit-reversed) and split into the
// left spectrum (cpxbuf_left) and right spectrum (cpxbuf_right).
void centre_analysis(AzCntrState &st, const AzTableSet &tables, const int32_t *left, const int32_t *right);

// Synthesis: completes and inverts the centre spectrum (cpxbuf_cntr bins
// 0..256), overlap-adds it into out[256], the centre of the block before
// this one on the scale of the input, and opens the next frame with the
// same left and right block by the first window half.
void centre_synthesis(AzCntrState &st, const AzTableSet &tables, const int32_t *left, const int32_t *right,
                      int32_t *out);

// The whole centre frame of az_mkcntr_proc: analysis, out_scale =
// cntr_scale, separate, synthesis.
void centre_frame(AudioZoomInstance *inst, const int32_t *left, const int32_t *right, int32_t *out,
                  SeparationStep separate);

// az_depth_init: separation set-up for the configured rate, zero overlap
// history, zero analysis frame.
void depth_init(AudioZoomInstance *inst);

}  // namespace az

#if defined(AZ_ARMV5E_FAST_FORMS)
extern "C" {
// The ARMv5TE bodies of az_fft_radix2_dit_sp_arm and
// az_ifft_radix2_dif_sp_arm (fft_hi16_armv5e.cpp), taken where the ARMv5TE
// tier is selected.
void az_fft_radix2_dit_sp_arm_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void az_ifft_radix2_dif_sp_arm_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
}
#endif

#endif  // AZ_SPECTRAL_SPECTRAL_H
