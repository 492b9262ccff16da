// fft_wasm.cpp - WebAssembly SIMD forms of the radix-2 transforms, equal bit
// for bit to az_fft_radix2_dit_sp and az_ifft_radix2_dif_sp (same
// butterflies, same stage order, same twiddle rounding).
//
// One vector holds two complex words [re0 im0 re1 im1]. A twiddle product
// is formed as the portable kernel forms it: i64x2.extmul_low/high_i32x4_s
// give the exact 64-bit products of the words with the twiddle parts, the
// two products of each part are added in 64 bits (a subtraction is the sum
// with the negated twiddle part, exact in a 32-bit lane), and the sum is
// shifted right by 15; the low 32 bits of each lane are kept (the logical
// shift leaves the same bits 15..46 as the arithmetic one). Spans of 2 and
// more take whole vectors with one twiddle per group; the span 1 regroups
// two vectors so that a and b of two butterflies face each other.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

using V = v128_t;

V load(const ComplexQ31 *p) { return wasm_v128_load(p); }
void store(ComplexQ31 *p, V v) { wasm_v128_store(p, v); }

// A rotation's factors per 32-bit lane: x times it is
// [re wr + im wi_a, im wr + re wi_b] with wi = [wi_a wi_b ...].
struct Twiddle {
    V re, im;
};

// The twiddles w0, w1 at p widened to [w0.re w0.im w1.re w1.im]. The factors
// are built from it by shuffles: from scalars (a splat) the compiler would
// no longer see the sign extension of i64x2.extmul and fall back to 64-bit
// multiplies, which engines emulate.
V widen2(const ComplexQ15 *p) { return wasm_i32x4_extend_low_i16x8(wasm_v128_load64_zero(p)); }

// For x times the conjugate of w: re = x.re w.re + x.im w.im, im = x.im w.re
// - x.re w.im; t = [w0.re w0.im w1.re w1.im].
Twiddle conj_factors(V t) {
    return {wasm_i32x4_shuffle(t, t, 0, 0, 2, 2), wasm_i32x4_shuffle(t, wasm_i32x4_neg(t), 1, 5, 3, 7)};
}
// For x times w: re = x.re w.re - x.im w.im, im = x.im w.re + x.re w.im.
Twiddle factors(V t) {
    return {wasm_i32x4_shuffle(t, t, 0, 0, 2, 2), wasm_i32x4_shuffle(t, wasm_i32x4_neg(t), 5, 1, 7, 3)};
}

// One twiddle for both complex words of a vector.
V widen1(const ComplexQ15 *p) {
    const V t = widen2(p);
    return wasm_i32x4_shuffle(t, t, 0, 1, 0, 1);
}

// x times a rotation, each 64-bit term >> 15, low words kept.
V rotate(V x, Twiddle w) {
    const V swapped = wasm_i32x4_shuffle(x, x, 1, 0, 3, 2);
    const V lo = wasm_i64x2_add(wasm_i64x2_extmul_low_i32x4(x, w.re), wasm_i64x2_extmul_low_i32x4(swapped, w.im));
    const V hi = wasm_i64x2_add(wasm_i64x2_extmul_high_i32x4(x, w.re), wasm_i64x2_extmul_high_i32x4(swapped, w.im));
    return wasm_i32x4_shuffle(wasm_u64x2_shr(lo, 15), wasm_u64x2_shr(hi, 15), 0, 2, 4, 6);
}

// The factors of twiddles 0 .. count-1, one twiddle per vector, into f.
template <bool kForward>
void wide_factors(const ComplexQ15 *twiddle, int32_t count, Twiddle *f) {
    for (int32_t g = 0; g < count; ++g) f[g] = kForward ? conj_factors(widen1(twiddle + g)) : factors(widen1(twiddle + g));
}

// The butterflies of span h >= 2 over all groups, group g with factors
// f[g]. The groups are the inner loop, so each turn loads its factors: a
// factor vector left unchanged through a loop is extended once before it,
// and the product, no longer beside its extension, is compiled as a 64-bit
// lane multiply instead of i64x2.extmul.
template <bool kForward>
void wide(ComplexQ31 *buf, int32_t h, int32_t groups, const Twiddle *f) {
    for (int32_t j = 0; j < h; j += 2) {
        for (int32_t g = 0; g < groups; ++g) {
            ComplexQ31 *p = buf + 2 * h * g + j;
            const V a = load(p), b = load(p + h);
            if constexpr (kForward) {
                const V t = rotate(b, f[g]);
                store(p + h, wasm_i32x4_sub(a, t));
                store(p, wasm_i32x4_add(a, t));
            } else {
                store(p, wasm_i32x4_add(a, b));
                store(p + h, rotate(wasm_i32x4_sub(a, b), f[g]));
            }
        }
    }
}

// The span 1's factors for groups 2k and 2k + 1, k < n/4, into f, by a
// function of their own, so that the span 1 loads them as opaque vectors.
template <bool kForward>
__attribute__((noinline)) void span1_factors(const ComplexQ15 *twiddle, int32_t n, Twiddle *f) {
    for (int32_t k = 0; 4 * k < n; ++k) f[k] = kForward ? conj_factors(widen2(twiddle + 2 * k)) : factors(widen2(twiddle + 2 * k));
}

// The span 1 (n/2 groups of one butterfly each), two groups per turn:
// [a0 b0] [a1 b1] regroup into [a0 a1] and [b0 b1].
template <bool kForward>
void span1(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    Twiddle f[128];  // n <= 512
    span1_factors<kForward>(twiddle, n, f);
    for (int32_t k = 0; 4 * k < n; ++k) {
        ComplexQ31 *p = buf + 4 * k;
        const V v0 = load(p), v1 = load(p + 2);
        const V a = wasm_i32x4_shuffle(v0, v1, 0, 1, 4, 5), b = wasm_i32x4_shuffle(v0, v1, 2, 3, 6, 7);
        V x, y;
        if constexpr (kForward) {
            const V t = rotate(b, f[k]);
            x = wasm_i32x4_add(a, t);
            y = wasm_i32x4_sub(a, t);
        } else {
            x = wasm_i32x4_add(a, b);
            y = rotate(wasm_i32x4_sub(a, b), f[k]);
        }
        store(p, wasm_i32x4_shuffle(x, y, 0, 1, 4, 5));
        store(p + 2, wasm_i32x4_shuffle(x, y, 2, 3, 6, 7));
    }
}

}  // namespace

// Forward DIT, spans n/2 .. 1; lengths below 4 (and above the chain's 512)
// go to the portable kernel.
void fft_forward_wasm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n < 4 || n > 512) {
        az_fft_radix2_dit_sp(buf, n, twiddle);
        return;
    }
    Twiddle f[128];
    wide_factors<true>(twiddle, n / 4, f);
    for (int32_t h = n / 2, groups = 1; h >= 2; h /= 2, groups *= 2) wide<true>(buf, h, groups, f);
    span1<true>(buf, n, twiddle);
}

// Inverse DIF, spans 1 .. n/2.
void fft_inverse_wasm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n < 4 || n > 512) {
        az_ifft_radix2_dif_sp(buf, n, twiddle);
        return;
    }
    span1<false>(buf, n, twiddle);
    Twiddle f[128];
    wide_factors<false>(twiddle, n / 4, f);
    for (int32_t h = 2, groups = n / 4; groups >= 1; h *= 2, groups /= 2) wide<false>(buf, h, groups, f);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
