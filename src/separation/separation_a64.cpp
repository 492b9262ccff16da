// separation_a64.cpp - the direct/ambient separation on AArch64: the frame
// loop of separation_frame.h with the normalising shift found by one CLZ
// (clz_norm_shift) and the 31-step restoring division as one 64-bit UDIV
// (div31_by_divide); both compute the portable functions exactly (the tests
// compare them on extreme words). With NEON where the band table allows:
// - the band sums four bins per turn (the sums wrap at 32 bits, so their
//   order is free);
// - the output as one pass over all bins with a per-bin gain, once every
//   band's gain is known (the gains read only the channel spectra and the
//   averages, which the output does not touch), four bins per turn.
#include "separation/separation_frame.h"

#if defined(AZ_NEON_FAST_FORMS)

#include <arm_neon.h>

namespace az {

void separation_a64(AzCntrState *st, const AzTableSet *tables, int32_t scale);

namespace {

// band_stats of bins lo <= k < hi.
BandStats band_stats_neon(const ComplexQ31 *left, const ComplexQ31 *right, int32_t lo, int32_t hi) {
    int32x4_t al = vdupq_n_s32(0), ar = vdupq_n_s32(0);  // {re, im, re, im}
    int32_t k = lo;
    for (; k + 4 <= hi; k += 4) {
        const int32x4x2_t l = vld1q_s32_x2(&left[k].re), r = vld1q_s32_x2(&right[k].re);
        al = vaddq_s32(al, vaddq_s32(l.val[0], l.val[1]));
        ar = vaddq_s32(ar, vaddq_s32(r.val[0], r.val[1]));
    }
    const int32x2_t sl = vadd_s32(vget_low_s32(al), vget_high_s32(al));
    const int32x2_t sr = vadd_s32(vget_low_s32(ar), vget_high_s32(ar));
    ComplexQ31 suml{vget_lane_s32(sl, 0), vget_lane_s32(sl, 1)}, sumr{vget_lane_s32(sr, 0), vget_lane_s32(sr, 1)};
    for (; k < hi; ++k) {
        suml = {add32(suml.re, left[k].re), add32(suml.im, left[k].im)};
        sumr = {add32(sumr.re, right[k].re), add32(sumr.im, right[k].im)};
    }
    return stats_of_sums(suml, sumr);
}

// ((l g + r g) >> 32) scale >> 31 per lane, low words (write_band's parts).
inline int32x4_t centre_part(int32x4_t l, int32x4_t r, int32x4_t g, int32x4_t scale) {
    int64x2_t lo = vmlal_s32(vmull_s32(vget_low_s32(l), vget_low_s32(g)), vget_low_s32(r), vget_low_s32(g));
    int64x2_t hi = vmlal_high_s32(vmull_high_s32(l, g), r, g);
    const int32x4_t t = vshrn_high_n_s64(vshrn_n_s64(lo, 32), hi, 32);
    lo = vmull_s32(vget_low_s32(t), vget_low_s32(scale));
    hi = vmull_high_s32(t, scale);
    return vshrn_high_n_s64(vshrn_n_s64(lo, 31), hi, 31);
}

// Output of bins [0, end) with gains[k] for bin k: write_band's arithmetic.
void write_all_bins(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *gains,
                    int32_t end, int32_t scale) {
    const int32x4_t s = vdupq_n_s32(scale);
    int32_t k = 0;
    for (; k + 4 <= end; k += 4) {
        const int32x4x2_t l = vld2q_s32(&left[k].re), r = vld2q_s32(&right[k].re);
        const int32x4_t g = vld1q_s32(gains + k);
        vst2q_s32(&out[k].re, int32x4x2_t{{centre_part(l.val[0], r.val[0], g, s), centre_part(l.val[1], r.val[1], g, s)}});
    }
    for (; k < end; ++k) write_band(out + k, left, right, k, k + 1, gains[k], scale);
}

}  // namespace

void separation_a64(AzCntrState *st, const AzTableSet *tables, int32_t) {
    const int32_t *edges = st->band_edges;
    const int32_t bands = st->band_count;
    // The one-pass output needs the running output position to be the bin
    // itself: edges from 0, non-decreasing, within the spectra. Other tables
    // take the band-by-band frame.
    bool one_pass = bands >= 1 && bands <= AZ_MAX_BANDS && edges[0] == 0 && edges[bands] <= 512;
    for (int32_t b = 0; b < bands && one_pass; ++b) one_pass = edges[b] <= edges[b + 1];
    if (!one_pass) {
        separation_frame<norm_shift3_clz, norm_shift7_clz, div31_by_divide>(st, tables);
        return;
    }
    int32_t gains[512 + 4];  // room for the last band's overshoot
    const BandAverages avgs{st->avg_pow_left, st->avg_pow_right, st->avg_cross_re, st->avg_cross_im};
    for (int32_t b = 0; b < bands; ++b) {
        const BandStats cur = band_stats_neon(st->cpxbuf_left, st->cpxbuf_right, edges[b], edges[b + 1]);
        const BandStats avg = smooth_band(avgs, b, cur);
        const int32_t g = gain_of_quotient<div31_by_divide>(gain_quotient<norm_shift3_clz, norm_shift7_clz>(cur, avg),
                                                            tables->sqrt_tab);
        // Four at a time: what passes the band's end is overwritten by the
        // next band (the edges do not decrease).
        const int32x4_t gv = vdupq_n_s32(g);
        for (int32_t k = edges[b]; k < edges[b + 1]; k += 4) vst1q_s32(gains + k, gv);
    }
    write_all_bins(st->cpxbuf_cntr, st->cpxbuf_left, st->cpxbuf_right, gains, edges[bands], st->out_scale);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
