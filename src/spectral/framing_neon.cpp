// framing_neon.cpp - the spectrum completion (az_get_cpx_conj) and the
// overlap-add (az_overlabadd) on AArch64 with NEON. The completion, one pass
// per spectrum: bins k .. k + 7 are shifted right by 3 and stored, and
// stored again in reverse order with the imaginary parts negated (wrapping,
// as neg32) at 505 - k .. 512 - k; the last bins four at a time, real and
// imaginary parts apart (LD2/ST2, TBL), and two. Bin 512 - k depends only
// on bin k, so the result is that of the portable two-pass form bit for bit.
#include "fixed_point.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "spectral/lanes_neon.h"

namespace az {

namespace {

void complete_spectrum(ComplexQ31 *s) {
    // Lanes re, im, re, im: the imaginary lanes take the negated value.
    const uint32x4_t im_lanes = vreinterpretq_u32_u64(vdupq_n_u64(0xFFFFFFFF00000000u));
    int32_t *w = &s[0].re;
    const uint8x16_t order = reverse_words_order();
    // Bins 1..252 four at a time, 253 and 254 as a pair; bins 0, 255 and
    // 256 alone.
    int k = 1;
    // Eight bins per turn in whole words (no structure loads): bins in
    // pairs {re, im, re, im}, a pair's mirror is its halves swapped (EXT)
    // with the imaginary lanes multiplied by -1 (wrapping, as neg32).
    const int32x4_t conj = vreinterpretq_s32_u64(vdupq_n_u64(0xFFFFFFFF00000001u));  // {1, -1, 1, -1}
    for (; k + 7 <= 252; k += 8) {
        int32x4_t x[4];
        for (int j = 0; j < 4; ++j) x[j] = vshrq_n_s32(vld1q_s32(w + 2 * k + 4 * j), 3);
        for (int j = 0; j < 4; ++j) vst1q_s32(w + 2 * k + 4 * j, x[j]);
        // Bins k + 2j, k + 2j + 1 to 511 - k - 2j, 512 - k - 2j.
        for (int j = 0; j < 4; ++j) vst1q_s32(w + 2 * (511 - k - 2 * j), vmulq_s32(vextq_s32(x[j], x[j], 2), conj));
    }
    for (; k + 3 <= 252; k += 4) {
        const int32x4x2_t in = vld2q_s32(w + 2 * k);
        const int32x4x2_t x{{vshrq_n_s32(in.val[0], 3), vshrq_n_s32(in.val[1], 3)}};
        vst2q_s32(w + 2 * k, x);
        vst2q_s32(w + 2 * (509 - k),
                  (int32x4x2_t{{reverse_words(x.val[0], order), reverse_words(vnegq_s32(x.val[1]), order)}}));
    }
    for (; k < 255; k += 2) {
        const int32x4_t x = vshrq_n_s32(vld1q_s32(w + 2 * k), 3);
        vst1q_s32(w + 2 * k, x);
        const int32x4_t swapped = vextq_s32(x, x, 2);
        vst1q_s32(w + 2 * (511 - k), vbslq_s32(im_lanes, vnegq_s32(swapped), swapped));
    }
    s[0] = {s[0].re >> 3, s[0].im >> 3};
    s[255] = {s[255].re >> 3, s[255].im >> 3};
    s[256] = {s[256].re >> 3, s[256].im >> 3};
    s[257] = {s[255].re, neg32(s[255].im)};
}

}  // namespace

void cpx_conj_neon(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    complete_spectrum(s1);
    complete_spectrum(s2);
    complete_spectrum(s3);
}

namespace {

// lo32((w x) >> 31) per lane, of the real parts x of bins k .. k + 3 (LD2).
inline int32x4_t windowed_re(const ComplexQ31 *spectrum, const int32_t *win) {
    const int32x4_t x = vld2q_s32(&spectrum->re).val[0], w = vld1q_s32(win);
    return vshrn_high_n_s64(vshrn_n_s64(vmull_s32(vget_low_s32(x), vget_low_s32(w)), 31), vmull_high_s32(x, w), 31);
}

}  // namespace

// az_fill_cpxbuf: bin i = (lo32((left[i] win[i]) >> 37), lo32((right[i]
// win[i]) >> 37)), as (x >> 32) >> 5 of the exact products: TRN2 of the
// left and right products takes their high words already interleaved as
// bins. Eight bins per turn, four independent product pairs.
namespace {

inline void fill4(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win) {
    const int32x4_t l = vld1q_s32(left), r = vld1q_s32(right), w = vld1q_s32(win);
    const int32x4_t lo = vtrn2q_s32(vreinterpretq_s32_s64(vmull_s32(vget_low_s32(l), vget_low_s32(w))),
                                    vreinterpretq_s32_s64(vmull_s32(vget_low_s32(r), vget_low_s32(w))));
    const int32x4_t hi = vtrn2q_s32(vreinterpretq_s32_s64(vmull_high_s32(l, w)),
                                    vreinterpretq_s32_s64(vmull_high_s32(r, w)));
    vst1q_s32_x2(&dst->re, (int32x4x2_t{{vshrq_n_s32(lo, 5), vshrq_n_s32(hi, 5)}}));
}

}  // namespace

void fill_neon(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win) {
    for (int i = 0; i < 256; i += 8) {
        fill4(left + i, right + i, dst + i, win + i);
        fill4(left + i + 4, right + i + 4, dst + i + 4, win + i + 4);
    }
}

// The single-output form (outB null) eight samples per turn, two
// independent halves for an in-order core; the two-output form is the
// portable kernel's. The products are exact 64-bit (SMULL), shifted by SHRN
// #31, which keeps the low word as mul32_q31 does for every window word.
void overlap_add_neon(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                      const int32_t *win) {
    if (outB != nullptr) {
        az_overlabadd(outA, outB, histA, histB, spectrum, win);
        return;
    }
    for (int i = 0; i < 256; i += 8) {
        const int32x4_t a0 = windowed_re(spectrum + i, win + i), a1 = windowed_re(spectrum + i + 4, win + i + 4);
        const int32x4_t h0 = windowed_re(spectrum + 256 + i, win + 256 + i);
        const int32x4_t h1 = windowed_re(spectrum + 260 + i, win + 260 + i);
        vst1q_s32(outA + i, vaddq_s32(vld1q_s32(histA + i), a0));
        vst1q_s32(outA + i + 4, vaddq_s32(vld1q_s32(histA + i + 4), a1));
        vst1q_s32(histA + i, h0);
        vst1q_s32(histA + i + 4, h1);
    }
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
