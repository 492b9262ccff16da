// fft_avx2.cpp - AVX2 forms of the radix-2 transforms, equal bit for bit to
// az_fft_radix2_dit_sp and az_ifft_radix2_dif_sp (same butterflies, same
// stage order, same twiddle rounding).
//
// One register holds four complex words (re in the even, im in the odd
// dwords). A twiddle product is formed as the portable kernel forms it:
// vpmuldq gives the exact 64-bit product of the low dword of each 64-bit
// lane, the two products are added or subtracted in 64 bits, and the result
// is shifted right by 15. The shift is logical: the low 32 bits it leaves
// (bits 15..46 of the sum) are those of the arithmetic shift, and only they
// are kept. Spans of 4 and more take a whole register per operand; the
// spans 2 and 1 regroup two registers by 128-bit or 64-bit shuffles so a
// and b of each butterfly face each other. Twiddles whose imaginary or real
// part is zero (entries 0 and 1 of every stage) need only two products.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "tovelin_audiozoom.h"

namespace az {

void fft_forward_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);

namespace {

using V = __m256i;

V load(const ComplexQ31 *p) { return _mm256_loadu_si256(reinterpret_cast<const V *>(p)); }
void store(ComplexQ31 *p, V v) { _mm256_storeu_si256(reinterpret_cast<V *>(p), v); }

// Twiddle components per 64-bit lane, each as the lane's low signed dword.
struct Twiddle {
    V re, im;
};

Twiddle broadcast(ComplexQ15 w) { return {_mm256_set1_epi32(w.re), _mm256_set1_epi32(w.im)}; }

// Four consecutive twiddles, one per 64-bit lane (re low, im high dword).
V widen4(const ComplexQ15 *w) {
    return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(w)));
}
Twiddle split(V w) { return {w, _mm256_srli_epi64(w, 32)}; }

// The low dwords of (re64 >> 15) and (im64 >> 15) as one complex register.
V pack15(V re64, V im64) {
    return _mm256_blend_epi32(_mm256_srli_epi64(re64, 15), _mm256_slli_epi64(im64, 17), 0xAA);
}
V mul(V x, V w) { return _mm256_mul_epi32(x, w); }
V im_low(V x) { return _mm256_srli_epi64(x, 32); }

// b times the conjugate of w: re = b.re w.re + b.im w.im, im = b.im w.re -
// b.re w.im, each >> 15.
V mul_conj(V b, Twiddle w) {
    const V bi = im_low(b);
    return pack15(_mm256_add_epi64(mul(b, w.re), mul(bi, w.im)),
                  _mm256_sub_epi64(mul(bi, w.re), mul(b, w.im)));
}
// d times w: re = d.re w.re - d.im w.im, im = d.re w.im + d.im w.re.
V mul_w(V d, Twiddle w) {
    const V di = im_low(d);
    return pack15(_mm256_sub_epi64(mul(d, w.re), mul(di, w.im)),
                  _mm256_add_epi64(mul(d, w.im), mul(di, w.re)));
}

// Rotations for a twiddle broadcast over a whole group. With w.im = 0 both
// forms are x w.re; with w.re = 0 the missing product is an exact zero and
// the negated one is the product with -w.im (which fits a dword).
struct Rotation {
    enum Kind { kGeneral, kRealOnly, kImagOnly } kind;
    Twiddle w;   // general and real-only
    V neg_im;    // -w.im, for the imaginary-only forms
};

Rotation rotation(ComplexQ15 w) {
    const Rotation::Kind kind = w.im == 0 ? Rotation::kRealOnly
                                : w.re == 0 ? Rotation::kImagOnly
                                            : Rotation::kGeneral;
    return {kind, broadcast(w), _mm256_set1_epi32(-static_cast<int32_t>(w.im))};
}

// Forward: t = b conj(w); w.re = 0 gives re = b.im w.im, im = b.re (-w.im).
template <Rotation::Kind kKind>
V forward_rotate(V b, const Rotation &r) {
    if constexpr (kKind == Rotation::kRealOnly) return pack15(mul(b, r.w.re), mul(im_low(b), r.w.re));
    else if constexpr (kKind == Rotation::kImagOnly) return pack15(mul(im_low(b), r.w.im), mul(b, r.neg_im));
    else return mul_conj(b, r.w);
}
// Inverse: d w; w.re = 0 gives re = d.im (-w.im), im = d.re w.im.
template <Rotation::Kind kKind>
V inverse_rotate(V d, const Rotation &r) {
    if constexpr (kKind == Rotation::kRealOnly) return pack15(mul(d, r.w.re), mul(im_low(d), r.w.re));
    else if constexpr (kKind == Rotation::kImagOnly) return pack15(mul(im_low(d), r.neg_im), mul(d, r.w.im));
    else return mul_w(d, r.w);
}

// One group of a forward stage with span h >= 4: a = buf[j], b = buf[j+h].
template <Rotation::Kind kKind>
void forward_group(ComplexQ31 *p, int32_t h, const Rotation &r) {
    for (int32_t j = 0; j < h; j += 4) {
        const V a = load(p + j);
        const V t = forward_rotate<kKind>(load(p + j + h), r);
        store(p + j + h, _mm256_sub_epi32(a, t));
        store(p + j, _mm256_add_epi32(a, t));
    }
}

template <Rotation::Kind kKind>
void inverse_group(ComplexQ31 *p, int32_t h, const Rotation &r) {
    for (int32_t j = 0; j < h; j += 4) {
        const V a = load(p + j), b = load(p + j + h);
        store(p + j, _mm256_add_epi32(a, b));
        store(p + j + h, inverse_rotate<kKind>(_mm256_sub_epi32(a, b), r));
    }
}

template <bool kForward>
void wide_stage(ComplexQ31 *buf, int32_t h, int32_t groups, const ComplexQ15 *twiddle) {
    for (int32_t g = 0; g < groups; ++g) {
        const Rotation r = rotation(twiddle[g]);
        ComplexQ31 *p = buf + 2 * h * g;
        switch (r.kind) {
        case Rotation::kRealOnly:
            kForward ? forward_group<Rotation::kRealOnly>(p, h, r) : inverse_group<Rotation::kRealOnly>(p, h, r);
            break;
        case Rotation::kImagOnly:
            kForward ? forward_group<Rotation::kImagOnly>(p, h, r) : inverse_group<Rotation::kImagOnly>(p, h, r);
            break;
        default:
            kForward ? forward_group<Rotation::kGeneral>(p, h, r) : inverse_group<Rotation::kGeneral>(p, h, r);
            break;
        }
    }
}

// The butterfly of either direction on registers a, b with per-lane
// twiddles w; returns the new a and b.
template <bool kForward>
void butterfly(V &a, V &b, Twiddle w) {
    if constexpr (kForward) {
        const V t = mul_conj(b, w);
        b = _mm256_sub_epi32(a, t);
        a = _mm256_add_epi32(a, t);
    } else {
        const V d = _mm256_sub_epi32(a, b);
        a = _mm256_add_epi32(a, b);
        b = mul_w(d, w);
    }
}

// Span 2: two groups of four words per turn, [a0 a1 b0 b1] [c0 c1 d0 d1]
// regrouped by 128-bit halves into [a0 a1 c0 c1] and [b0 b1 d0 d1]; the
// lanes take twiddles g, g, g+1, g+1.
template <bool kForward>
void span2_stage(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (int32_t g = 0; 4 * g < n; g += 4) {
        const V w4 = widen4(twiddle + g);
        const Twiddle w01 = split(_mm256_permute4x64_epi64(w4, 0x50));
        const Twiddle w23 = split(_mm256_permute4x64_epi64(w4, 0xFA));
        ComplexQ31 *p = buf + 4 * g;
        for (int k = 0; k < 2; ++k, p += 8) {
            const V r0 = load(p), r1 = load(p + 4);
            V a = _mm256_permute2x128_si256(r0, r1, 0x20), b = _mm256_permute2x128_si256(r0, r1, 0x31);
            butterfly<kForward>(a, b, k == 0 ? w01 : w23);
            store(p, _mm256_permute2x128_si256(a, b, 0x20));
            store(p + 4, _mm256_permute2x128_si256(a, b, 0x31));
        }
    }
}

// Span 1: four groups per turn, [a0 b0 a1 b1] [a2 b2 a3 b3] regrouped by
// 64-bit unpacks into [a0 a2 a1 a3] and [b0 b2 b1 b3]; the twiddles are
// permuted into the same lane order.
template <bool kForward>
void span1_stage(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (int32_t g = 0; 2 * g < n; g += 4) {
        const Twiddle w = split(_mm256_permute4x64_epi64(widen4(twiddle + g), 0xD8));
        ComplexQ31 *p = buf + 2 * g;
        const V r0 = load(p), r1 = load(p + 4);
        V a = _mm256_unpacklo_epi64(r0, r1), b = _mm256_unpackhi_epi64(r0, r1);
        butterfly<kForward>(a, b, w);
        store(p, _mm256_unpacklo_epi64(a, b));
        store(p + 4, _mm256_unpackhi_epi64(a, b));
    }
}

}  // namespace

// Forward DIT, spans n/2 .. 1; lengths below 16 go to the portable kernel.
void fft_forward_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n < 16) {
        az_fft_radix2_dit_sp(buf, n, twiddle);
        return;
    }
    for (int32_t h = n / 2, groups = 1; h >= 4; h /= 2, groups *= 2) wide_stage<true>(buf, h, groups, twiddle);
    span2_stage<true>(buf, n, twiddle);
    span1_stage<true>(buf, n, twiddle);
}

// Inverse DIF, spans 1 .. n/2; lengths below 16 go to the portable kernel.
void fft_inverse_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n < 16) {
        az_ifft_radix2_dif_sp(buf, n, twiddle);
        return;
    }
    span1_stage<false>(buf, n, twiddle);
    span2_stage<false>(buf, n, twiddle);
    for (int32_t h = 4, groups = n / 8; groups >= 1; h *= 2, groups /= 2) wide_stage<false>(buf, h, groups, twiddle);
}

}  // namespace az

#endif  // AZ_X86_FAST_FORMS
