// separation_wasm.cpp - the direct/ambient separation in the WebAssembly
// SIMD build: the frame loop of separation_frame.h with the normalising
// shift found by one count of leading zeros (clz64_norm_shift: i64.clz) and
// the 31-step restoring division as one 64-bit division (div31_by_divide),
// both equal to the portable functions, and without jumps, so that the
// bands' quotients, computed in a loop of their own once every band's
// statistics are known, overlap; the band sums two bins per vector (32-bit wrapping
// sums, so their order is free), the band statistics and their averages in
// pairs of 64-bit lanes (i64x2.extmul products); and the output as one pass
// over all bins once every band's gain is known (the gains read only the
// channel spectra and the averages, which the output does not touch), two
// bins per vector: t = hi32(l g + r g) from i64x2.extmul products, then
// lo32((t scale) >> 31).
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "extmul_wasm.h"
#include "kernels.h"
#include "separation/separation_frame.h"

namespace az {

namespace {

using V = v128_t;

// Band sums of bins lo <= k < hi as [SL.re SL.im SR.re SR.im] (32-bit
// wrapping sums, so their order is free): two bins per vector, a last odd
// bin by a 64-bit load.
V band_sums(const ComplexQ31 *left, const ComplexQ31 *right, int32_t lo, int32_t hi) {
    V l = wasm_i32x4_const(0, 0, 0, 0), r = l;
    int32_t k = lo;
    for (; k + 2 <= hi; k += 2) {
        l = wasm_i32x4_add(l, wasm_v128_load(left + k));
        r = wasm_i32x4_add(r, wasm_v128_load(right + k));
    }
    if (k < hi) {
        l = wasm_i32x4_add(l, wasm_v128_load64_zero(left + k));
        r = wasm_i32x4_add(r, wasm_v128_load64_zero(right + k));
    }
    return wasm_i32x4_add(wasm_i32x4_shuffle(l, r, 0, 1, 4, 5), wasm_i32x4_shuffle(l, r, 2, 3, 6, 7));
}

// W(x, c) of both 64-bit lanes of x (weight_q31): the low words of x >> 31
// (a logical shift leaves the same bits 31..62) and of x & 0x7FFFFFFF, each
// times c (Q31, positive, in every lane), the second product >> 31
// (nonnegative, so a logical shift).
V weight_lanes(V x, V c) {
    const V upper = wasm_u64x2_shr(x, 31), lower = wasm_v128_and(x, wasm_i64x2_const(0x7FFFFFFF, 0x7FFFFFFF));
    const V words = wasm_i32x4_shuffle(upper, lower, 0, 2, 4, 6);
    return wasm_i64x2_add(mul_low(words, c), wasm_u64x2_shr(mul_high(words, c), 31));
}

// The statistics of the band sums s = [SL.re SL.im SR.re SR.im] as two
// vectors of two 64-bit lanes: pow = [|SL|^2 |SR|^2] and cross = [re im] of
// SL conj(SR), as stats_of_sums (wrapping sums).
void stats_lanes(V s, V &pow, V &cross) {
    const V a = wasm_i32x4_shuffle(s, s, 0, 2, 1, 3);  // [SL.re SR.re SL.im SR.im]
    pow = wasm_i64x2_add(mul_low(a, a), mul_high(a, a));
    // [SL.re SR.re, SL.im SR.re] and [SL.im SR.im, SL.re SR.im].
    const V p = mul_low(s, wasm_i32x4_shuffle(s, s, 2, 2, 2, 2));
    const V q = mul_low(wasm_i32x4_shuffle(s, s, 1, 0, 1, 0), wasm_i32x4_shuffle(s, s, 3, 3, 3, 3));
    cross = wasm_i64x2_shuffle(wasm_i64x2_add(p, q), wasm_i64x2_sub(p, q), 0, 3);
}

// The pair of averages at a[b] and c[b], smoothed with the new values x
// (smooth_band's rule), stored back and returned.
V smooth_lanes(int64_t *a, int64_t *c, int32_t b, V x) {
    const V old = wasm_v128_load64_lane(c + b, wasm_v128_load64_zero(a + b), 1);
    const V avg = wasm_i64x2_add(weight_lanes(old, wasm_i32x4_splat(kAvgPastQ31)),
                                 weight_lanes(x, wasm_i32x4_splat(kAvgNewQ31)));
    wasm_v128_store64_lane(a + b, avg, 0);
    wasm_v128_store64_lane(c + b, avg, 1);
    return avg;
}

// The statistics of band b and its updated averages, as band_gain takes
// them, stored to cur and avg.
void stats_of_band(AzCntrState *st, int32_t b, BandStats &cur, BandStats &avg) {
    V pow, cross;
    stats_lanes(band_sums(st->cpxbuf_left, st->cpxbuf_right, st->band_edges[b], st->band_edges[b + 1]), pow, cross);
    wasm_v128_store(&cur.pow_left, pow);
    wasm_v128_store(&cur.cross_re, cross);
    wasm_v128_store(&avg.pow_left, smooth_lanes(st->avg_pow_left, st->avg_pow_right, b, pow));
    wasm_v128_store(&avg.cross_re, smooth_lanes(st->avg_cross_re, st->avg_cross_im, b, cross));
}

// gain_of_quotient<div31_by_divide> without jumps: the division by a
// divisor of at least 1 always runs, its result replaced by the floor, the
// saturation or 0 where restoring_div31 or the floor rule gives those.
inline int32_t gain_of_quotient_select(GainQuotient qt, const int32_t *sqrt_tab) {
    const auto den = static_cast<uint32_t>(qt.den > 0 ? qt.den : 1);
    const auto q = static_cast<int32_t>((uint64_t{static_cast<uint32_t>(qt.num)} << 31) / den);
    const int32_t x = qt.num >= qt.den ? INT32_MAX : qt.num < 0 ? 0 : q;
    const int32_t g = sqrt_interp(x, sqrt_tab, 0xFFF);  // fsqrt
    return qt.den <= 0 || g <= kGainThresholdQ31 ? kGainFloorQ31 : g;
}

// The gains of n bands from their statistics and averages; flattened, so
// that the quotients' calls, their operands and results in memory, do not
// separate one band's chain from the next.
__attribute__((flatten)) void gains_of_bands(const BandStats *cur, const BandStats *avg, int32_t n,
                                             const int32_t *sqrt_tab, int32_t *gains) {
    for (int32_t b = 0; b < n; ++b)
        gains[b] = gain_of_quotient_select(gain_quotient<norm_shift3_clz64, norm_shift7_clz64>(cur[b], avg[b]),
                                           sqrt_tab);
}

// One output vector (bins k, k + 1) from the channel bins, their gains g =
// [g_k g_k g_k+1 g_k+1] and the output scale in every lane.
V centre_bins(V l, V r, V g, V scale) {
    const V lo = wasm_i64x2_add(mul_low(l, g), mul_low(r, g));
    const V hi = wasm_i64x2_add(mul_high(l, g), mul_high(r, g));
    const V t = wasm_i32x4_shuffle(lo, hi, 1, 3, 5, 7);
    const V p = wasm_u64x2_shr(mul_low(t, scale), 31);
    const V q = wasm_u64x2_shr(mul_high(t, scale), 31);
    return wasm_i32x4_shuffle(p, q, 0, 2, 4, 6);
}

}  // namespace

void separation_wasm(AzCntrState *st, const AzTableSet *tables) {
    const int32_t bands = st->band_count, *edges = st->band_edges;
    // The one-pass output needs bands from bin 0 on, within the 512 bins,
    // and at most AZ_MAX_BANDS of them (the per-band arrays below).
    bool contiguous = bands <= AZ_MAX_BANDS && edges[0] == 0 && edges[bands] <= 512;
    for (int32_t b = 0; contiguous && b < bands; ++b) contiguous = edges[b] <= edges[b + 1];
    if (!contiguous) {
        separation_frame<norm_shift3_clz64, norm_shift7_clz64, div31_by_divide>(st, tables);
        return;
    }
    const int32_t top = edges[bands];
    // The bands' statistics first, then their gains in a loop of their own:
    // the quotients of successive bands are independent chains without
    // jumps, which the processor overlaps.
    BandStats cur[AZ_MAX_BANDS], avg[AZ_MAX_BANDS];
    for (int32_t b = 0; b < bands; ++b) stats_of_band(st, b, cur[b], avg[b]);
    int32_t band_gains[AZ_MAX_BANDS];
    gains_of_bands(cur, avg, bands, tables->sqrt_tab, band_gains);
    int32_t gains[512];  // per bin
    for (int32_t b = 0; b < bands; ++b) {
        for (int32_t k = edges[b]; k < edges[b + 1]; ++k) gains[k] = band_gains[b];
    }
    const V scale = wasm_i32x4_splat(st->out_scale);
    const ComplexQ31 *left = st->cpxbuf_left, *right = st->cpxbuf_right;
    ComplexQ31 *out = st->cpxbuf_cntr;
    int32_t k = 0;
    for (; k + 2 <= top; k += 2) {
        const V g = wasm_v128_load64_zero(gains + k);
        wasm_v128_store(out + k, centre_bins(wasm_v128_load(left + k), wasm_v128_load(right + k),
                                             wasm_i32x4_shuffle(g, g, 0, 0, 1, 1), scale));
    }
    if (k < top) {
        const int32_t g = gains[k];
        out[k].re = mul32_q31(hi32(add64(mul64(left[k].re, g), mul64(right[k].re, g))), st->out_scale);
        out[k].im = mul32_q31(hi32(add64(mul64(left[k].im, g), mul64(right[k].im, g))), st->out_scale);
    }
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
