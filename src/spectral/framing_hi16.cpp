// framing_hi16.cpp - the exported framing variants that multiply by 16-bit
// window words (az_fill_cpxbuf_16bit_arm, az_overlabadd_16bit_asm,
// az_overlabadd_asm3, and az_get_cpx_conj_arm): the upper half of a Q31
// window word, or a caller's Q15 window.
// Each product is (y * w) >> 16, the upper 32 bits of the 48-bit product;
// the overlap-add doubles it back to the scale of a Q15 product, so its
// lowest bit is always clear.
//
// On ARMv5TE each product is one SMULWT (upper half of a window word) or
// SMULWB (Q15 window word), the helpers' ARMv5TE forms, which equal the
// portable helpers bit for bit: the bodies are written once over a pair of
// helpers, and the ARMv5TE tier (not AZ_PORTABLE=1) takes the ARM pair.
#include "fast_forms.h"
#include "fixed_point.h"
#include "spectral/framing.h"
#include "tovelin_audiozoom.h"
#if defined(AZ_ARMV5E_FAST_FORMS)
#include "fixed_point_armv5e.h"
#endif

namespace {

// The two products the variants use: (y * (w >> 16)) >> 16 and, for a Q15
// w, (y * w) >> 16.
struct PortableProducts {
    static int32_t upper_half(int32_t y, int32_t w) { return az::mul32_hi16(y, w); }
    static int32_t q15(int32_t y, int16_t w) { return az::mul32x16_hi(y, w); }
};
#if defined(AZ_ARMV5E_FAST_FORMS)
struct Armv5eProducts {
    static int32_t upper_half(int32_t y, int32_t w) { return az::armv5e::mul32_hi16(y, w); }
    static int32_t q15(int32_t y, int16_t w) { return az::armv5e::mul32x16_hi(y, w); }
};
#endif

// Runs body with the products of the selected tier.
template <class Body>
inline void with_products(Body &&body) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) return body(Armv5eProducts{});
#endif
    body(PortableProducts{});
}

}  // namespace

extern "C" {

// Windowing with the window's upper 16 bits: ((x * (win >> 16)) >> 16) >>
// (shift - 32); shift 32..63, and 37 gives the scale of az_fill_cpxbuf
// within the precision of a 16-bit window.
void az_fill_cpxbuf_16bit_arm(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win,
                              int32_t shift) {
    const int s = static_cast<int>(shift - 32);
    with_products([&](auto p) {
        for (int i = 0; i < 256; ++i)
            dst[i] = {az::asr32(p.upper_half(left[i], win[i]), s), az::asr32(p.upper_half(right[i], win[i]), s)};
    });
}

// Needs no multiply: the same completion as az_get_cpx_conj.
void az_get_cpx_conj_arm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) { az_get_cpx_conj(s1, s2, s3); }

// Overlap-add with a caller-supplied Q15 window of 512 words; both outputs
// in one pass when outB is given. Each product is doubled back to the scale
// of a Q15 product. Sums wrap at 32 bits.
void az_overlabadd_16bit_asm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                             const ComplexQ31 *spectrum, const int16_t *win) {
    with_products([&](auto p) {
        const auto x2 = [&](int32_t y, int16_t w) { return az::shl32(p.q15(y, w), 1); };
        for (int i = 0; i < 256; ++i) {
            outA[i] = az::add32(histA[i], x2(spectrum[i].re, win[i]));
            histA[i] = x2(spectrum[256 + i].re, win[256 + i]);
            if (outB != nullptr) {
                outB[i] = az::add32(histB[i], x2(spectrum[i].im, win[i]));
                histB[i] = x2(spectrum[256 + i].im, win[256 + i]);
            }
        }
    });
}

// Overlap-add with the upper 16 bits of the Q31 window: a pass for outA and
// histA over all 256 samples, then one for outB and histB when given. Each
// product is doubled. Sums wrap at 32 bits.
void az_overlabadd_asm3(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                        const ComplexQ31 *spectrum, const int32_t *win) {
    with_products([&](auto p) {
        const auto x2 = [&](int32_t y, int32_t w) { return az::shl32(p.upper_half(y, w), 1); };
        for (int i = 0; i < 256; ++i) {
            outA[i] = az::add32(histA[i], x2(spectrum[i].re, win[i]));
            histA[i] = x2(spectrum[256 + i].re, win[256 + i]);
        }
        if (outB == nullptr) return;
        for (int i = 0; i < 256; ++i) {
            outB[i] = az::add32(histB[i], x2(spectrum[i].im, win[i]));
            histB[i] = x2(spectrum[256 + i].im, win[256 + i]);
        }
    });
}

}  // extern "C"
