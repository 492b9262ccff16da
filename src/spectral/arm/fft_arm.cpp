// fft_arm.cpp - the ARM-multiply transform variants on ARMv5TE. Same
// butterflies, stages and twiddle use as fft.cpp (the loops of fft_core.h);
// each twiddle product is one SMULWB or SMULWT on the twiddle factor loaded
// as a single word, and the twiddle term is twice the 32-bit sum or
// difference of two of them: always even, within 3 units of the reference
// kernels' 64-bit term per product pair.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "arm/fixed_point_arm.h"
#include "spectral/fft_core.h"
#include "tovelin_audiozoom.h"

namespace {

using az::add32;
using az::shl32;
using az::sub32;
using az::arm::smulwb;
using az::arm::smulwt;

// Twiddle terms by SMULWB (x times w.re) and SMULWT (x times w.im).
struct TwiddleSmulw {
    // 2 (x times the conjugate of w), each product >> 16.
    static ComplexQ31 mul_conj(ComplexQ31 x, ComplexQ15 w) {
        const int32_t ww = az::arm::twiddle_word(w);
        return {shl32(add32(smulwb(x.re, ww), smulwt(x.im, ww)), 1),
                shl32(sub32(smulwb(x.im, ww), smulwt(x.re, ww)), 1)};
    }
    // 2 (x times w), each product >> 16.
    static ComplexQ31 mul(ComplexQ31 x, ComplexQ15 w) {
        const int32_t ww = az::arm::twiddle_word(w);
        return {shl32(sub32(smulwb(x.re, ww), smulwt(x.im, ww)), 1),
                shl32(add32(smulwt(x.re, ww), smulwb(x.im, ww)), 1)};
    }
};

}  // namespace

extern "C" {

// Forward DIT transform; n a power of two of at least 32, not checked.
void az_fft_radix2_dit_sp_arm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    az::fft_dit_stages<TwiddleSmulw>(buf, n, twiddle);
}

// Inverse DIF transform of 512 points; n is ignored.
void az_ifft_radix2_dif_sp_arm(ComplexQ31 *buf, int32_t, const ComplexQ15 *twiddle) {
    az::ifft_dif_stages<TwiddleSmulw>(buf, 512, twiddle);
}

}  // extern "C"

#endif  // AZ_ARM_DSP
