// framing_hi16.cpp - the exported framing variants that multiply by 16-bit
// window words (az_fill_cpxbuf_16bit_arm, az_overlabadd_16bit_asm,
// az_overlabadd_asm3, and az_get_cpx_conj_arm): the upper half of a Q31
// window word, or a caller's Q15 window.
// Each product is (y * w) >> 16, the upper 32 bits of the 48-bit product;
// the overlap-add doubles it back to the scale of a Q15 product, so its
// lowest bit is always clear.
//
// On ARMv5TE each product is one SMULWT (upper half of a window word) or
// SMULWB (Q15 window word), the helpers' ARM forms: these variants are a
// contract of their own, not forms of a chain kernel, and have no portable
// twin to select at run time.
#include "fixed_point.h"
#include "spectral/framing.h"
#include "tovelin_audiozoom.h"
#if defined(AZ_ARMV5E_FAST_FORMS)
#include "fixed_point_armv5e.h"
#endif

namespace {

#if defined(AZ_ARMV5E_FAST_FORMS)
using az::armv5e::mul32_hi16;
using az::armv5e::mul32x16_hi;
#else
using az::mul32_hi16;
using az::mul32x16_hi;
#endif

// (y * (w >> 16)) >> 16.
inline int32_t mul_upper_half(int32_t y, int32_t w) { return mul32_hi16(y, w); }
// 2 ((y * (w >> 16)) >> 16).
inline int32_t mul_upper_half_x2(int32_t y, int32_t w) { return az::shl32(mul32_hi16(y, w), 1); }
// 2 ((y * w) >> 16) for a Q15 w.
inline int32_t mul_q15_x2(int32_t y, int16_t w) { return az::shl32(mul32x16_hi(y, w), 1); }

}  // namespace

extern "C" {

// Windowing with the window's upper 16 bits: ((x * (win >> 16)) >> 16) >>
// (shift - 32); shift 32..63, and 37 gives the scale of az_fill_cpxbuf
// within the precision of a 16-bit window.
void az_fill_cpxbuf_16bit_arm(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win,
                              int32_t shift) {
    const int s = static_cast<int>(shift - 32);
    for (int i = 0; i < 256; ++i) {
        dst[i] = {az::asr32(mul_upper_half(left[i], win[i]), s), az::asr32(mul_upper_half(right[i], win[i]), s)};
    }
}

// Needs no multiply: the same completion as az_get_cpx_conj.
void az_get_cpx_conj_arm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) { az_get_cpx_conj(s1, s2, s3); }

// Overlap-add with a caller-supplied Q15 window of 512 words; both outputs
// in one pass when outB is given. Sums wrap at 32 bits.
void az_overlabadd_16bit_asm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                             const ComplexQ31 *spectrum, const int16_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], mul_q15_x2(spectrum[i].re, win[i]));
        histA[i] = mul_q15_x2(spectrum[256 + i].re, win[256 + i]);
        if (outB != nullptr) {
            outB[i] = az::add32(histB[i], mul_q15_x2(spectrum[i].im, win[i]));
            histB[i] = mul_q15_x2(spectrum[256 + i].im, win[256 + i]);
        }
    }
}

// Overlap-add with the upper 16 bits of the Q31 window: a pass for outA and
// histA over all 256 samples, then one for outB and histB when given. Sums
// wrap at 32 bits.
void az_overlabadd_asm3(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                        const ComplexQ31 *spectrum, const int32_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], mul_upper_half_x2(spectrum[i].re, win[i]));
        histA[i] = mul_upper_half_x2(spectrum[256 + i].re, win[256 + i]);
    }
    if (outB == nullptr) return;
    for (int i = 0; i < 256; ++i) {
        outB[i] = az::add32(histB[i], mul_upper_half_x2(spectrum[i].im, win[i]));
        histB[i] = mul_upper_half_x2(spectrum[256 + i].im, win[256 + i]);
    }
}

}  // extern "C"
