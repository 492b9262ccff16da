// separation_wasm.cpp - the direct/ambient separation in the WebAssembly
// SIMD build: the frame loop of separation_frame.h with the normalising
// shift found by one count of leading zeros (clz_norm_shift) and the 31-step
// restoring division as one 64-bit division (div31_by_divide), both equal to
// the portable functions; the band sums two bins per vector (32-bit wrapping
// sums, so their order is free); and the output as one pass over all bins
// once every band's gain is known (the gains read only the channel spectra
// and the averages, which the output does not touch), two bins per vector:
// t = hi32(l g + r g) from i64x2.extmul products, then lo32((t scale) >> 31).
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "extmul_wasm.h"
#include "kernels.h"
#include "separation/separation_frame.h"

namespace az {

namespace {

using V = v128_t;

// Band sums {SL, SR} of bins lo <= k < hi.
void band_sums(const ComplexQ31 *left, const ComplexQ31 *right, int32_t lo, int32_t hi, ComplexQ31 &sl,
               ComplexQ31 &sr) {
    V l = wasm_i32x4_const(0, 0, 0, 0), r = l;
    int32_t k = lo;
    for (; k + 2 <= hi; k += 2) {
        l = wasm_i32x4_add(l, wasm_v128_load(left + k));
        r = wasm_i32x4_add(r, wasm_v128_load(right + k));
    }
    sl = {add32(wasm_i32x4_extract_lane(l, 0), wasm_i32x4_extract_lane(l, 2)),
          add32(wasm_i32x4_extract_lane(l, 1), wasm_i32x4_extract_lane(l, 3))};
    sr = {add32(wasm_i32x4_extract_lane(r, 0), wasm_i32x4_extract_lane(r, 2)),
          add32(wasm_i32x4_extract_lane(r, 1), wasm_i32x4_extract_lane(r, 3))};
    for (; k < hi; ++k) {
        sl = {add32(sl.re, left[k].re), add32(sl.im, left[k].im)};
        sr = {add32(sr.re, right[k].re), add32(sr.im, right[k].im)};
    }
}

// band_gain<norm_shift3_clz, norm_shift7_clz, div31_by_divide> with the
// band sums above.
int32_t gain_of_band(AzCntrState *st, const AzTableSet *tables, int32_t b) {
    ComplexQ31 sl, sr;
    band_sums(st->cpxbuf_left, st->cpxbuf_right, st->band_edges[b], st->band_edges[b + 1], sl, sr);
    const BandStats cur = stats_of_sums(sl, sr);
    const BandAverages avgs{st->avg_pow_left, st->avg_pow_right, st->avg_cross_re, st->avg_cross_im};
    const BandStats avg = smooth_band(avgs, b, cur);
    return gain_of_quotient<div31_by_divide>(gain_quotient<norm_shift3_clz, norm_shift7_clz>(cur, avg),
                                             tables->sqrt_tab);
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
    // The one-pass output needs bands from bin 0 on, within the 512 bins.
    bool contiguous = edges[0] == 0 && edges[bands] <= 512;
    for (int32_t b = 0; contiguous && b < bands; ++b) contiguous = edges[b] <= edges[b + 1];
    if (!contiguous) {
        separation_frame<norm_shift3_clz, norm_shift7_clz, div31_by_divide>(st, tables);
        return;
    }
    const int32_t top = edges[bands];
    int32_t gains[512];  // per bin
    for (int32_t b = 0; b < bands; ++b) {
        const int32_t g = gain_of_band(st, tables, b);
        for (int32_t k = edges[b]; k < edges[b + 1]; ++k) gains[k] = g;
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
