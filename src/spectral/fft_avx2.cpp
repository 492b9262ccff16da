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
// are kept. Two stages run per pass over the array (every butterfly still
// rounds as its own stage does, in the same order for each element): spans
// of 4 and more take a whole register per operand, four registers per
// turn; the spans 2 and 1 regroup two registers by 128-bit and 64-bit
// shuffles so a and b of each butterfly face each other. Twiddles whose
// imaginary or real part is zero (entries 0 and 1) need only two products.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "tovelin_audiozoom.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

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

// Butterflies on whole registers, a = buf[j], b = buf[j + h], one twiddle.
template <Rotation::Kind kKind>
void forward_pair(V &a, V &b, const Rotation &r) {
    const V t = forward_rotate<kKind>(b, r);
    b = _mm256_sub_epi32(a, t);
    a = _mm256_add_epi32(a, t);
}
template <Rotation::Kind kKind>
void inverse_pair(V &a, V &b, const Rotation &r) {
    const V d = _mm256_sub_epi32(a, b);
    a = _mm256_add_epi32(a, b);
    b = inverse_rotate<kKind>(d, r);
}

// The single span-4 stage: every group is one register pair, so the
// general products (exact for every twiddle) serve all groups, with no
// choice of products per group.
template <bool kForward>
void span4_stage(ComplexQ31 *buf, int32_t groups, const ComplexQ15 *twiddle) {
    for (int32_t g = 0; g < groups; ++g) {
        const Rotation r{Rotation::kGeneral, broadcast(twiddle[g]), _mm256_setzero_si256()};
        ComplexQ31 *p = buf + 8 * g;
        V a = load(p), b = load(p + 4);
        if constexpr (kForward) forward_pair<Rotation::kGeneral>(a, b, r);
        else inverse_pair<Rotation::kGeneral>(a, b, r);
        store(p, a);
        store(p + 4, b);
    }
}

// Two forward stages in one pass: the group of span h with twiddle w, then
// its two halves (span q = h/2) with twiddles u (first) and v (second).
// Each turn holds buf[j], buf[j+q], buf[j+h], buf[j+h+q] in registers.
template <Rotation::Kind kW, Rotation::Kind kU, Rotation::Kind kV>
void forward_group2(ComplexQ31 *p, int32_t h, const Rotation &w, const Rotation &u, const Rotation &v) {
    const int32_t q = h / 2;
    for (int32_t j = 0; j < q; j += 4) {
        V x0 = load(p + j), x1 = load(p + j + q), x2 = load(p + j + h), x3 = load(p + j + h + q);
        forward_pair<kW>(x0, x2, w);
        forward_pair<kW>(x1, x3, w);
        forward_pair<kU>(x0, x1, u);
        forward_pair<kV>(x2, x3, v);
        store(p + j, x0);
        store(p + j + q, x1);
        store(p + j + h, x2);
        store(p + j + h + q, x3);
    }
}

// Two inverse stages in one pass: the two halves of a group (span h) with
// twiddles u and v, then the group of span 2h with twiddle w. Each turn
// holds buf[j], buf[j+h], buf[j+2h], buf[j+3h] in registers.
template <Rotation::Kind kW, Rotation::Kind kU, Rotation::Kind kV>
void inverse_group2(ComplexQ31 *p, int32_t h, const Rotation &w, const Rotation &u, const Rotation &v) {
    for (int32_t j = 0; j < h; j += 4) {
        V x0 = load(p + j), x1 = load(p + j + h), x2 = load(p + j + 2 * h), x3 = load(p + j + 3 * h);
        inverse_pair<kU>(x0, x1, u);
        inverse_pair<kV>(x2, x3, v);
        inverse_pair<kW>(x0, x2, w);
        inverse_pair<kW>(x1, x3, w);
        store(p + j, x0);
        store(p + j + h, x1);
        store(p + j + 2 * h, x2);
        store(p + j + 3 * h, x3);
    }
}

// Groups of a fused pair of stages; g indexes the wider stage (span
// `wide`), whose group g holds the narrower stage's groups 2g and 2g + 1.
// The library's table starts (32767, 0), (0, 32767): group 0 takes entries
// 0, 0, 1 and group 1 entries 1, 2, 3, which the two specialised turns
// serve; every other combination takes the general products, which are
// exact for any twiddle.
template <bool kForward>
void wide_stages2(ComplexQ31 *buf, int32_t wide, int32_t groups, const ComplexQ15 *twiddle) {
    using K = Rotation::Kind;
    for (int32_t g = 0; g < groups; ++g) {
        const Rotation w = rotation(twiddle[g]), u = rotation(twiddle[2 * g]), v = rotation(twiddle[2 * g + 1]);
        ComplexQ31 *p = buf + 2 * wide * g;
        const int32_t h = kForward ? wide : wide / 2;
        auto run = [&]<K kW, K kU, K kV>() {
            if constexpr (kForward) forward_group2<kW, kU, kV>(p, h, w, u, v);
            else inverse_group2<kW, kU, kV>(p, h, w, u, v);
        };
        if (w.kind == K::kRealOnly && u.kind == K::kRealOnly && v.kind == K::kImagOnly)
            run.template operator()<K::kRealOnly, K::kRealOnly, K::kImagOnly>();
        else if (w.kind == K::kImagOnly && u.kind == K::kGeneral && v.kind == K::kGeneral)
            run.template operator()<K::kImagOnly, K::kGeneral, K::kGeneral>();
        else
            run.template operator()<K::kGeneral, K::kGeneral, K::kGeneral>();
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

// The spans 2 and 1 in one pass, four span-2 groups (16 words) per turn.
// [e0 e1 e2 e3] [f0 f1 f2 f3] (span-2 groups g, g+1, together span-4 group
// g/2) regroup by 128-bit halves into [e0 e1 f0 f1] [e2 e3 f2 f3] for span
// 2 (twiddles g, g, g+1, g+1), and those by 64-bit unpacks into
// [e0 e2 f0 f2] [e1 e3 f1 f3] for span 1 (twiddles 2g .. 2g+3 in lane
// order). The forward transform runs the span 2 before the span 1, the
// inverse the span 1 first; the shuffles are undone in reverse.
template <bool kForward>
void narrow_stages(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (int32_t g = 0; 4 * g < n; g += 4) {
        const V w4 = widen4(twiddle + g);
        const Twiddle span2[2] = {split(_mm256_permute4x64_epi64(w4, 0x50)),
                                  split(_mm256_permute4x64_epi64(w4, 0xFA))};
        for (int k = 0; k < 2; ++k) {
            ComplexQ31 *p = buf + 4 * (g + 2 * k);
            const Twiddle span1 = split(widen4(twiddle + 2 * (g + 2 * k)));
            V r0 = load(p), r1 = load(p + 4);
            V c = _mm256_permute2x128_si256(r0, r1, 0x20), d = _mm256_permute2x128_si256(r0, r1, 0x31);
            if constexpr (kForward) butterfly<true>(c, d, span2[k]);
            V a = _mm256_unpacklo_epi64(c, d), b = _mm256_unpackhi_epi64(c, d);
            butterfly<kForward>(a, b, span1);
            c = _mm256_unpacklo_epi64(a, b);
            d = _mm256_unpackhi_epi64(a, b);
            if constexpr (!kForward) butterfly<false>(c, d, span2[k]);
            r0 = _mm256_permute2x128_si256(c, d, 0x20);
            r1 = _mm256_permute2x128_si256(c, d, 0x31);
            store(p, r0);
            store(p + 4, r1);
        }
    }
}

}  // namespace

// Forward DIT, spans n/2 .. 1: pairs of wide spans per pass, a single span
// 4 where their count is odd, then the spans 2 and 1 in one pass (measured
// faster here than the span 4 in that pass as well: three dependent stages
// in one pass are latency-bound); lengths below 16 go to the portable
// kernel.
void fft_forward_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n < 16) {
        az_fft_radix2_dit_sp(buf, n, twiddle);
        return;
    }
    int32_t h = n / 2, groups = 1;
    for (; h >= 8; h /= 4, groups *= 4) wide_stages2<true>(buf, h, groups, twiddle);
    if (h == 4) span4_stage<true>(buf, groups, twiddle);
    narrow_stages<true>(buf, n, twiddle);
}

// Inverse DIF, spans 1 .. n/2, the passes of the forward transform in
// reverse order: the spans 1 and 2 in one pass, a single span 4 where the
// count of spans from 4 to n/2 is odd, then pairs of wider spans per pass.
void fft_inverse_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n < 16) {
        az_ifft_radix2_dif_sp(buf, n, twiddle);
        return;
    }
    narrow_stages<false>(buf, n, twiddle);
    int32_t h = 4;
    if ((__builtin_ctz(static_cast<unsigned>(n)) - 2) % 2 == 1) {
        span4_stage<false>(buf, n / 8, twiddle);
        h = 8;
    }
    for (; 4 * h <= n; h *= 4) wide_stages2<false>(buf, 2 * h, n / (4 * h), twiddle);
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
