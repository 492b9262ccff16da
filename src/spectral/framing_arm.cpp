// framing_arm.cpp - portable form of the ARM framing variants, which work
// with 16-bit window words (32 x 16-bit multiplies).
#include "arm_features.h"

#if !AZ_ARM_DSP

#include "fixed_point.h"
#include "spectral/framing.h"

namespace {

// 2 * ((y * w) >> 16): a Q15 product as the ARM forms it (SMULWB, doubled).
int32_t mul_q15x2(int32_t y, int16_t w) { return az::shl32(az::mul32x16_hi(y, w), 1); }

}  // namespace

extern "C" {

// Windowing with the window's upper 16 bits: ((x * (win >> 16)) >> 16) >>
// (shift - 32); shift 32..63, and 37 gives the scale of az_fill_cpxbuf
// within the precision of a 16-bit window.
void az_fill_cpxbuf_16bit_arm(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win,
                              int32_t shift) {
    const int s = static_cast<int>(shift - 32);
    for (int i = 0; i < 256; ++i) {
        const int16_t wh = az::hi16(win[i]);
        dst[i] = {az::asr32(az::mul32x16_hi(left[i], wh), s), az::asr32(az::mul32x16_hi(right[i], wh), s)};
    }
}

void az_get_cpx_conj_arm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    az::shift_and_mirror(s1);
    az::shift_and_mirror(s2);
    az::shift_and_mirror(s3);
}

// Overlap-add with a caller-supplied Q15 window of 512 words; both outputs
// in one pass when outB is given.
void az_overlabadd_16bit_asm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                             const ComplexQ31 *spec, const int16_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], mul_q15x2(spec[i].re, win[i]));
        histA[i] = mul_q15x2(spec[256 + i].re, win[256 + i]);
        if (outB != nullptr) {
            outB[i] = az::add32(histB[i], mul_q15x2(spec[i].im, win[i]));
            histB[i] = mul_q15x2(spec[256 + i].im, win[256 + i]);
        }
    }
}

// Overlap-add with the upper 16 bits of the Q31 window: a pass for outA and
// histA over all 256 samples, then one for outB and histB when given.
void az_overlabadd_asm3(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spec,
                        const int32_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], mul_q15x2(spec[i].re, az::hi16(win[i])));
        histA[i] = mul_q15x2(spec[256 + i].re, az::hi16(win[256 + i]));
    }
    if (outB == nullptr) return;
    for (int i = 0; i < 256; ++i) {
        outB[i] = az::add32(histB[i], mul_q15x2(spec[i].im, az::hi16(win[i])));
        histB[i] = mul_q15x2(spec[256 + i].im, az::hi16(win[256 + i]));
    }
}

}  // extern "C"

#endif  // !AZ_ARM_DSP
