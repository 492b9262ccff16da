// framing_arm.cpp - the framing variants on ARMv5TE, which multiply by 16-bit
// window words: SMULWT on the upper half of a Q31 window word, SMULWB on a
// Q15 window word. Each product is (y * w) >> 16; the overlap-add doubles it
// back to the scale of a Q15 product with its lowest bit clear.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "arm/fixed_point_arm.h"
#include "fixed_point.h"
#include "spectral/framing.h"

using az::arm::smulwb_x2;
using az::arm::smulwt;
using az::arm::smulwt_x2;

extern "C" {

// ((x * (win >> 16)) >> 16) >> (shift - 32), shift 32..63: with 37 the scale
// of az_fill_cpxbuf (x * win / 2^37) within the precision of a 16-bit window.
void az_fill_cpxbuf_16bit_arm(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win,
                              int32_t shift) {
    const int s = static_cast<int>(shift - 32);
    for (int i = 0; i < 256; ++i) {
        dst[i] = {az::asr32(smulwt(left[i], win[i]), s), az::asr32(smulwt(right[i], win[i]), s)};
    }
}

void az_get_cpx_conj_arm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    az::shift_and_mirror(s1);
    az::shift_and_mirror(s2);
    az::shift_and_mirror(s3);
}

// Overlap-add with a caller-supplied Q15 window of 512 words; both outputs
// in the same pass when outB is given. Sums wrap at 32 bits.
void az_overlabadd_16bit_asm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                             const ComplexQ31 *spec, const int16_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], smulwb_x2(spec[i].re, win[i]));
        histA[i] = smulwb_x2(spec[256 + i].re, win[256 + i]);
        if (outB != nullptr) {
            outB[i] = az::add32(histB[i], smulwb_x2(spec[i].im, win[i]));
            histB[i] = smulwb_x2(spec[256 + i].im, win[256 + i]);
        }
    }
}

// Overlap-add with the upper halves of the Q31 window words: a pass for
// outA and histA over all 256 samples, then one for outB and histB when
// given. Sums wrap at 32 bits.
void az_overlabadd_asm3(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spec,
                        const int32_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], smulwt_x2(spec[i].re, win[i]));
        histA[i] = smulwt_x2(spec[256 + i].re, win[256 + i]);
    }
    if (outB == nullptr) return;
    for (int i = 0; i < 256; ++i) {
        outB[i] = az::add32(histB[i], smulwt_x2(spec[i].im, win[i]));
        histB[i] = smulwt_x2(spec[256 + i].im, win[256 + i]);
    }
}

}  // extern "C"

#endif  // AZ_ARM_DSP
