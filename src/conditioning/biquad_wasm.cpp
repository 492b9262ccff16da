// biquad_wasm.cpp - the chain's three high-passes in the WebAssembly SIMD
// build, equal bit for bit to biquad_sh2sh on each channel.
//
// Left and right share one pair of 64-bit lanes: i64x2.extmul forms their
// five exact 64-bit products, the previous accumulators' low words are added
// unsigned (masked), and the high words come back as 32-bit lanes by one
// shuffle. The centre runs beside them as scalar 64-bit arithmetic, an
// independent chain the engine overlaps with the vector one. In both the
// b0, b1, b2 and second feedback terms are summed first; only the residue
// and the first feedback term wait for the previous sample's accumulator,
// which shortens the serial chain per sample from five multiply-adds to one.
// Sums wrap at 64 bits, so their order is free. Four samples per turn; a
// tail below four samples runs through the portable section, continuing
// from the carried state.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "conditioning/conditioning.h"
#include "extmul_wasm.h"
#include "fixed_point.h"
#include "kernels.h"

namespace az {

namespace {

using V = v128_t;

// The coefficients, each in all four 32-bit lanes, so that either half of
// a vector of inputs can be multiplied by them.
struct Coefs {
    V b0, b1, b2, fb1, fb2;
};

// Left/right section memory: y1, y2 in 32-bit lanes 0 (left) and 1
// (right), with their six fraction bits; acc the last accumulators as two
// 64-bit lanes (only their low words are used). The previous inputs are
// kept as the last turn's input vector.
struct PairState {
    V y1, y2, acc;
};

// The products of the low (lanes 0, 1) or high (lanes 2, 3) half of x by
// the same lanes of k.
template <bool kHigh>
V mul_half(V x, V k) {
    if constexpr (kHigh) {
        return mul_high(x, k);
    } else {
        return mul_low(x, k);
    }
}

// One sample of left and right: its inputs x 64 in half kHigh of x0, the
// previous ones in half kHigh1 of x1v and the ones before in half kHigh2 of
// x2v; returns the accumulators.
template <bool kHigh, bool kHigh1, bool kHigh2>
V pair_step(PairState &s, const Coefs &k, V x0, V x1v, V x2v) {
    const V part = wasm_i64x2_add(wasm_i64x2_add(mul_half<kHigh>(x0, k.b0), mul_half<kHigh1>(x1v, k.b1)),
                                  wasm_i64x2_add(mul_half<kHigh2>(x2v, k.b2), mul_half<false>(s.y2, k.fb2)));
    const V residue = wasm_v128_and(s.acc, wasm_i64x2_const(0xFFFFFFFF, 0xFFFFFFFF));
    const V acc = wasm_i64x2_add(wasm_i64x2_add(part, residue), mul_half<false>(s.y1, k.fb1));
    s.acc = acc;
    s.y2 = s.y1;
    s.y1 = wasm_i32x4_shl(wasm_i32x4_shuffle(acc, acc, 1, 3, 1, 3), 2);
    return acc;
}

// Centre section memory, as AzBiquadState but with the accumulator whole.
struct CentreState {
    int32_t x1, x2, y1, y2;
    int64_t acc;
};

// One centre sample (a 16-bit value in its word); returns the accumulator's
// high word.
inline int32_t centre_step(CentreState &s, const AzBiquadCoef &c, int32_t sample) {
    const int32_t x0 = shl32(sample, 6);
    const int64_t part =
        add64(add64(mul64(c.b0, x0), mul64(c.b1, s.x1)), add64(mul64(c.b2, s.x2), mul64(c.fb2, s.y2)));
    const int64_t acc = add64(add64(part, lo32u(s.acc)), mul64(c.fb1, s.y1));
    const int32_t hi = hi32(acc);
    s.acc = acc;
    s.x2 = s.x1;
    s.x1 = x0;
    s.y2 = s.y1;
    s.y1 = shl32(hi, 2);
    return hi;
}

// clamp16(hi >> 4) per lane, sign-extended.
V out16(V hi) {
    return wasm_i32x4_max(wasm_i32x4_min(wasm_i32x4_shr(hi, 4), wasm_i32x4_splat(32767)),
                          wasm_i32x4_splat(-32768));
}

V pair_of(int32_t a, int32_t b) { return wasm_i32x4_make(a, b, 0, 0); }

}  // namespace

// ch[0..2] are three distinct arrays of n samples; st[c] is channel c's
// section memory.
void highpass3_wasm(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]) {
    const AzBiquadCoef c = *coef;
    const Coefs k{wasm_i32x4_splat(c.b0), wasm_i32x4_splat(c.b1), wasm_i32x4_splat(c.b2), wasm_i32x4_splat(c.fb1),
                  wasm_i32x4_splat(c.fb2)};
    const AzBiquadState &sl = *st[0], &sr = *st[1], &sc = *st[2];
    PairState p{pair_of(sl.y1, sr.y1), pair_of(sl.y2, sr.y2), wasm_i64x2_make(lo32u(sl.residue), lo32u(sr.residue))};
    CentreState m{sc.x1, sc.x2, sc.y1, sc.y2, lo32u(sc.residue)};

    int32_t *l = ch[0], *r = ch[1], *cn = ch[2];
    // prev: the last turn's b, {l2 r2 l3 r3}; its halves are x2 and x1 of
    // the first sample of the next turn.
    V prev = wasm_i32x4_make(sl.x2, sr.x2, sl.x1, sr.x1);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // x << 6 (wrapping); a = {l0 r0 l1 r1}, b = {l2 r2 l3 r3}.
        const V lv = wasm_i32x4_shl(wasm_v128_load(l + i), 6), rv = wasm_i32x4_shl(wasm_v128_load(r + i), 6);
        const V a = wasm_i32x4_shuffle(lv, rv, 0, 4, 1, 5), b = wasm_i32x4_shuffle(lv, rv, 2, 6, 3, 7);
        const V acc0 = pair_step<false, true, false>(p, k, a, prev, prev);
        const int32_t c0 = centre_step(m, c, cn[i]);
        const V acc1 = pair_step<true, false, true>(p, k, a, a, prev);
        const int32_t c1 = centre_step(m, c, cn[i + 1]);
        const V acc2 = pair_step<false, true, false>(p, k, b, a, a);
        const int32_t c2 = centre_step(m, c, cn[i + 2]);
        const V acc3 = pair_step<true, false, true>(p, k, b, b, a);
        const int32_t c3 = centre_step(m, c, cn[i + 3]);
        prev = b;
        // The high words: {l0 l1 r0 r1} and {l2 l3 r2 r3}.
        const V h01 = wasm_i32x4_shuffle(acc0, acc1, 1, 5, 3, 7), h23 = wasm_i32x4_shuffle(acc2, acc3, 1, 5, 3, 7);
        wasm_v128_store(l + i, out16(wasm_i32x4_shuffle(h01, h23, 0, 1, 4, 5)));
        wasm_v128_store(r + i, out16(wasm_i32x4_shuffle(h01, h23, 2, 3, 6, 7)));
        wasm_v128_store(cn + i, out16(wasm_i32x4_make(c0, c1, c2, c3)));
    }
    *st[0] = {wasm_i32x4_extract_lane(prev, 2), wasm_i32x4_extract_lane(prev, 0), wasm_i32x4_extract_lane(p.y1, 0),
              wasm_i32x4_extract_lane(p.y2, 0), lo32(wasm_i64x2_extract_lane(p.acc, 0))};
    *st[1] = {wasm_i32x4_extract_lane(prev, 3), wasm_i32x4_extract_lane(prev, 1), wasm_i32x4_extract_lane(p.y1, 1),
              wasm_i32x4_extract_lane(p.y2, 1), lo32(wasm_i64x2_extract_lane(p.acc, 1))};
    *st[2] = {m.x1, m.x2, m.y1, m.y2, lo32(m.acc)};
    if (i < n) {
        for (int c_i = 0; c_i < 3; ++c_i) biquad_sh2sh(ch[c_i] + i, n - i, *coef, *st[c_i]);
    }
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
