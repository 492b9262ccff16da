// fft_hi16.cpp - the exported transform variants az_fft_radix2_dit_sp_arm and
// az_ifft_radix2_dif_sp_arm, whose twiddle products are high words of 32 x
// 16-bit products. Same butterflies, stages and twiddle use as fft.cpp; only
// the twiddle products differ (twice the sum of the high words, see
// TwiddleHi16). On ARMv5TE the ARMv5TE tier takes fft_hi16_armv5e.cpp's
// form instead.
#include "fast_forms.h"
#include "spectral/fft_core.h"
#include "spectral/spectral.h"
#include "tovelin_audiozoom.h"

extern "C" {

// Forward DIT transform; n a power of two of at least 32 (the ARM form
// unrolls eight butterflies per turn and writes out the spans 4, 2 and 1),
// not checked.
void az_fft_radix2_dit_sp_arm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) return az_fft_radix2_dit_sp_arm_armv5e(buf, n, twiddle);
#endif
    az::fft_dit_stages<az::TwiddleHi16>(buf, n, twiddle);
}

// Inverse DIF transform of 512 points; n is ignored.
void az_ifft_radix2_dif_sp_arm(ComplexQ31 *buf, [[maybe_unused]] int32_t n, const ComplexQ15 *twiddle) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) return az_ifft_radix2_dif_sp_arm_armv5e(buf, n, twiddle);
#endif
    az::ifft_dif_stages<az::TwiddleHi16>(buf, 512, twiddle);
}

}  // extern "C"
