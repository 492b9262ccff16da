// separation_neon.cpp - the direct/ambient separation on AArch64: the frame
// loop of separation_frame.h with the normalising shift found by one CLZ
// (clz_norm_shift) and the 31-step restoring division as one 64-bit UDIV
// (div31_by_divide); both compute the portable functions exactly (the tests
// compare them on extreme words). With NEON where the band table allows:
// - the band sums as one running pass over the bins (the sums wrap at 32
//   bits, so their order is free), then the bands' statistics and the
//   update of their averages two bands at a time in 64-bit lanes, and on
//   AArch64 the operands of their quotients too;
// - the output as one pass over all bins with a per-bin gain, once every
//   band's gain is known (the gains read only the channel spectra and the
//   averages, which the output does not touch), four bins per turn.
#include "separation/separation_frame.h"
#include "kernels.h"

#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

namespace az {

namespace {

// The quotient's operands and its division: on AArch64 from CLZ and one
// 64-bit UDIV; ARMv7-A has no 64-bit divide (a call of __aeabi_uldivmod)
// and Cortex-A9 no divide at all, so there those of the ARMv5TE form
// (separation_armv5e.cpp). All compute the portable functions exactly.
#if defined(__aarch64__)
inline GainQuotient quotient_of(const BandStats &cur, const BandStats &avg) {
    return gain_quotient<norm_shift3_clz, norm_shift7_clz>(cur, avg);
}
constexpr auto kDiv31 = div31_by_divide;
#else
inline GainQuotient quotient_of(const BandStats &cur, const BandStats &avg) { return gain_quotient_armv5e(cur, avg); }
constexpr auto kDiv31 = div31_armv5e;
#endif

// The band sums as one running pass over bins 0 .. edges[bands] (edges[0]
// is 0): runs[b] = the sums {SL.re, SL.im, SR.re, SR.im} of all bins before
// edges[b], so band b's sums are runs[b + 1] - runs[b], exact because every
// sum wraps at 32 bits. Two bins per turn, both parts of each in the lanes
// {re, im, re, im}; an odd bin at a band's end alone. False, before any bin
// beyond the spectra is read, when the edges decrease or pass 512: then the
// running output position is not the bin, and the band-by-band frame runs.
bool running_sums(const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges, int32_t bands,
                  int32x4_t *runs) {
    int32x4_t al = vdupq_n_s32(0), ar = vdupq_n_s32(0);
    runs[0] = al;
    const int32_t *pl = &left[0].re, *pr = &right[0].re;
    int32_t k = 0;
    for (int32_t b = 0; b < bands; ++b) {
        const int32_t hi = edges[b + 1];
        if (hi < k || hi > 512) return false;
        int32_t n = hi - k;
        k = hi;
        for (; n >= 2; n -= 2, pl += 4, pr += 4) {
            al = vaddq_s32(al, vld1q_s32(pl));
            ar = vaddq_s32(ar, vld1q_s32(pr));
        }
        if (n != 0) {
            al = vaddq_s32(al, vcombine_s32(vld1_s32(pl), vdup_n_s32(0)));
            ar = vaddq_s32(ar, vcombine_s32(vld1_s32(pr), vdup_n_s32(0)));
            pl += 2, pr += 2;
        }
        // {left's two halves, right's two halves} summed: the four sums.
        const int64x2_t l = vreinterpretq_s64_s32(al), r = vreinterpretq_s64_s32(ar);
        runs[b + 1] = vaddq_s32(vreinterpretq_s32_s64(vzip1q_s64(l, r)), vreinterpretq_s32_s64(vzip2q_s64(l, r)));
    }
    return true;
}

// weight_q31(a, past) + weight_q31(x, now) of two 64-bit lanes, wrapping at
// 64 bits, for w = {past, past, now, now}: low(a >> 31) past + low(x >> 31) now
// + ((a & 0x7FFFFFFF) past >> 31) + ((x & 0x7FFFFFFF) now >> 31). The lower
// parts of a and x in one vector; each (lower w) >> 31 is SQDMULH's
// (2 lower w) >> 32, exact as both factors are below 2^31.
inline int64x2_t smooth_lanes(int64x2_t a, int64x2_t x, int32x4_t w) {
    const int32x4_t lower = vandq_s32(vuzp1q_s32(vreinterpretq_s32_s64(a), vreinterpretq_s32_s64(x)),
                                      vdupq_n_s32(0x7FFFFFFF));
    const int32x4_t upper = vshrn_high_n_s64(vshrn_n_s64(a, 31), x, 31);
    const int32x4_t frac = vqdmulhq_s32(lower, w);
    const int64x2_t whole = vmlal_high_s32(vmull_s32(vget_low_s32(upper), vget_low_s32(w)), upper, w);
    return vaddw_high_s32(vaddw_s32(whole, vget_low_s32(frac)), frac);
}

// stats_of_sums and smooth_band of bands b, b + 1, whose sums are sum0 and
// sum1 (each {SL.re, SL.im, SR.re, SR.im}): both bands in the two 64-bit
// lanes, band b in lane 0; the statistics into cur and the updated averages
// into avg, each in the order of BandStats (pow_left, pow_right, cross_re,
// cross_im). The sums wrap at 64 bits, as add64 and sub64.
void stats_and_averages_pair(int32x4_t sum0, int32x4_t sum1, int64_t *const averages[4], int32_t b,
                             int64x2_t cur[4], int64x2_t avg[4]) {
    const int32x4x2_t z = vzipq_s32(sum0, sum1);  // {left re, left im}, {right re, right im}
    const int32x2_t lr = vget_low_s32(z.val[0]), li = vget_high_s32(z.val[0]);
    const int32x2_t rr = vget_low_s32(z.val[1]), ri = vget_high_s32(z.val[1]);
    cur[0] = vmlal_s32(vmull_s32(lr, lr), li, li);
    cur[1] = vmlal_s32(vmull_s32(rr, rr), ri, ri);
    cur[2] = vmlal_s32(vmull_s32(lr, rr), li, ri);
    cur[3] = vmlsl_s32(vmull_s32(li, rr), lr, ri);
    const int32x4_t w = vcombine_s32(vdup_n_s32(kAvgPastQ31), vdup_n_s32(kAvgNewQ31));
    for (int c = 0; c < 4; ++c) {
        avg[c] = smooth_lanes(vld1q_s64(averages[c] + b), cur[c], w);
        vst1q_s64(averages[c] + b, avg[c]);
    }
}

// Two bands' quotients in the two 64-bit lanes (the 64-bit compares and
// absolute values of AArch64; neon_armv7.h writes them for ARMv7).

// max of two signed 64-bit lanes.
inline int64x2_t max_s64(int64x2_t a, int64x2_t b) { return vbslq_s64(vcgtq_s64(a, b), a, b); }

// The negated shift of norm_shift_lanes by the leading zeros c of a lane's
// upper word: -Step ceil((len - 31) / Step) for the bit length len = 64 - c,
// 1 <= c <= 31; 0 for c = 0 (a negative lane, whose shift is 0) and for
// c = 32 (an index past the table, which TBL reads as 0): there the lane
// is below 2^32, so its shift is Step exactly when it is above the limit.
template <int Step>
struct NegShiftTable {
    uint8_t bytes[32] = {};
    constexpr NegShiftTable() {
        for (int c = 1; c < 32; ++c) bytes[c] = static_cast<uint8_t>(256 - (64 - c - 31 + Step - 1) / Step * Step);
    }
};

// The two tables in registers, loaded once per frame.
struct NegShiftTables {
    uint8x16x2_t step3, step7;
};
inline NegShiftTables neg_shift_tables() {
    static constexpr NegShiftTable<3> k3{};
    static constexpr NegShiftTable<7> k7{};
    return {{{vld1q_u8(k3.bytes), vld1q_u8(k3.bytes + 16)}}, {{vld1q_u8(k7.bytes), vld1q_u8(k7.bytes + 16)}}};
}

// -norm_shift(x, Step) per lane, in the low byte of each lane (the byte that
// SSHL reads as its signed shift; the other bytes are left undefined), with
// Step's table: the table's -n0 by the upper word's leading zeros, less Step
// where x >> n0 is still above the limit.
template <int Step>
inline int64x2_t neg_norm_shift_lanes(int64x2_t x, uint8x16x2_t table) {
    static_assert(Step == 3 || Step == 7, "the two shift steps");
    const uint8x16_t clz = vreinterpretq_u8_u32(vclzq_u32(vreinterpretq_u32_u64(vshrq_n_u64(vreinterpretq_u64_s64(x), 32))));
    const uint8x16_t neg_n0 = vqtbl2q_u8(table, clz);
    const uint64x2_t more = vcgtq_s64(vshlq_s64(x, vreinterpretq_s64_u8(neg_n0)), vdupq_n_s64(kNormLimit));
    // more is all ones (-1 per byte) or zero: -n0 - Step or -n0.
    return vreinterpretq_s64_u8(vmlaq_u8(neg_n0, vreinterpretq_u8_u64(more), vdupq_n_u8(Step)));
}

// lo32(asr64(x, n)) per lane, for the negated shift neg_n.
inline int32x2_t low_asr_lanes(int64x2_t x, int64x2_t neg_n) { return vmovn_s64(vshlq_s64(x, neg_n)); }

// half32 per lane: (v + (v < 0)) >> 1, the halving towards zero.
inline int32x2_t half_lanes(int32x2_t v) {
    const uint32x2_t u = vreinterpret_u32_s32(v);
    return vshr_n_s32(vreinterpret_s32_u32(vsra_n_u32(u, u, 31)), 1);
}

// a a + b b per lane, wrapping at 64 bits.
inline int64x2_t sum_sq_lanes(int32x2_t a, int32x2_t b) { return vmlal_s32(vmull_s32(a, a), b, b); }

// gain_quotient<norm_shift3, norm_shift7> of two bands, each statistic's
// two bands in one vector (cur[c], avg[c] in BandStats order): the num in
// lane j of *num, the den in lane j of *den; tabs from neg_shift_tables.
inline void gain_quotient_lanes(const int64x2_t cur[4], const int64x2_t avg[4], const NegShiftTables &tabs,
                                int32x2_t *num, int32x2_t *den) {
    const int64x2_t xr = vabsq_s64(cur[2]), xi = vabsq_s64(cur[3]);
    const int64x2_t neg_sh1 = neg_norm_shift_lanes<3>(max_s64(max_s64(cur[0], cur[1]), max_s64(xr, xi)), tabs.step3);
    const int64x2_t num1 = sum_sq_lanes(low_asr_lanes(xr, neg_sh1), low_asr_lanes(xi, neg_sh1));
    const int32x2_t s = vadd_s32(half_lanes(low_asr_lanes(cur[0], neg_sh1)), half_lanes(low_asr_lanes(cur[1], neg_sh1)));
    const int64x2_t den1 = vmull_s32(s, s);

    // The cross averages enter with their sign; negative powers count as 0.
    const int64x2_t m0 = max_s64(max_s64(avg[0], avg[1]), vdupq_n_s64(0));
    const int64x2_t neg_sh2 = neg_norm_shift_lanes<3>(max_s64(m0, max_s64(avg[2], avg[3])), tabs.step3);
    const int64x2_t num2 = sum_sq_lanes(low_asr_lanes(avg[2], neg_sh2), low_asr_lanes(avg[3], neg_sh2));
    const int64x2_t den2 = vmull_s32(low_asr_lanes(avg[0], neg_sh2), low_asr_lanes(avg[1], neg_sh2));

    const int64x2_t neg_sh3 = neg_norm_shift_lanes<7>(max_s64(den1, num1), tabs.step7);
    const int64x2_t neg_sh4 = neg_norm_shift_lanes<7>(max_s64(den2, num2), tabs.step7);
    *num = vshrn_n_s64(vmull_s32(low_asr_lanes(num1, neg_sh3), low_asr_lanes(num2, neg_sh4)), 31);
    *den = vshrn_n_s64(vmull_s32(low_asr_lanes(den1, neg_sh3), low_asr_lanes(den2, neg_sh4)), 31);
}

// The quotients of two lanes: kDiv31(num, den) for den > 0, and for
// den <= 0 (a lane that takes the floor) any quotient from 0 to 0x7FFFFFFF,
// a valid index of the root's table. On AArch64 without branches: per lane
// the UDIV of max(num, 0) 2^31 (below 2^62) by max(den, 1), limited to
// 0x7FFFFFFF, which is the saturation for num >= den.
#if defined(__aarch64__)
inline int32_t udiv31_limited(uint32_t n, uint32_t d) {
    const uint64_t q = (uint64_t{n} << 31) / d;
    return q < 0x7FFFFFFF ? static_cast<int32_t>(q) : 0x7FFFFFFF;
}
inline void lane_quotients(int32x2_t num, int32x2_t den, int32_t *q0, int32_t *q1) {
    const uint32x2_t n = vreinterpret_u32_s32(vmax_s32(num, vdup_n_s32(0)));
    const uint32x2_t d = vreinterpret_u32_s32(vmax_s32(den, vdup_n_s32(1)));
    *q0 = udiv31_limited(vget_lane_u32(n, 0), vget_lane_u32(d, 0));
    *q1 = udiv31_limited(vget_lane_u32(n, 1), vget_lane_u32(d, 1));
}
#else
inline void lane_quotients(int32x2_t num, int32x2_t den, int32_t *q0, int32_t *q1) {
    const int32_t d0 = vget_lane_s32(den, 0), d1 = vget_lane_s32(den, 1);
    *q0 = d0 > 0 ? kDiv31(vget_lane_s32(num, 0), d0) : 0;
    *q1 = d1 > 0 ? kDiv31(vget_lane_s32(num, 1), d1) : 0;
}
#endif

// gain_of_quotient<kDiv31> of the two lanes: the division per lane (one
// UDIV each on AArch64), the table root and the floor in lanes. A lane with
// den <= 0 takes the floor; its root is taken of 0 and discarded.
inline int32x2_t gains_of_quotients(int32x2_t num, int32x2_t den, const int32_t *sqrt_tab) {
    int32_t q0, q1;
    lane_quotients(num, den, &q0, &q1);
    // sqrt_interp with the weight mask 0xFFF (fsqrt): entries i, i + 1 of
    // each lane by one 64-bit load, transposed into t0 = table[i] and
    // t1 = table[i + 1].
    const int32x2_t q = vset_lane_s32(q1, vdup_n_s32(q0), 1);
    const int32x2_t f = vshl_n_s32(vand_s32(vshr_n_s32(q, 1), vdup_n_s32(0xFFF)), 11);
    const int32x2x2_t t = vtrn_s32(vld1_s32(sqrt_tab + (q0 >> 20)), vld1_s32(sqrt_tab + (q1 >> 20)));
    const int64x2_t d = vmlsl_s32(vmull_s32(t.val[1], f), t.val[0], f);
    const int32x2_t root = vadd_s32(t.val[0], vshrn_n_s64(d, 31));
    const uint32x2_t floored = vorr_u32(vcle_s32(root, vdup_n_s32(kGainThresholdQ31)), vcle_s32(den, vdup_n_s32(0)));
    return vbsl_s32(floored, vdup_n_s32(kGainFloorQ31), root);
}

// ((l g + r g) >> 32) scale >> 31 per lane, low words (write_band's parts),
// for a band gain g (0 <= g < 2^31). The high words of the exact 64-bit sums
// are taken by UZP2; then t = (l g + r g) >> 32 lies above -2^31 (|l + r| <=
// 2^32 and g < 2^31), so SQDMULH's (2 t scale) >> 32 never saturates and
// equals low((t scale) >> 31).
inline int32x4_t centre_part(int32x4_t l, int32x4_t r, int32x4_t g, int32x4_t scale) {
    const int64x2_t lo = vmlal_s32(vmull_s32(vget_low_s32(l), vget_low_s32(g)), vget_low_s32(r), vget_low_s32(g));
    const int64x2_t hi = vmlal_high_s32(vmull_high_s32(l, g), r, g);
    const int32x4_t t = vuzpq_s32(vreinterpretq_s32_s64(lo), vreinterpretq_s32_s64(hi)).val[1];
    return vqdmulhq_s32(t, scale);
}

// A band's gain g into gains[lo, hi) (lo <= hi <= 512), four at a time and
// at least once: up to four words from hi on are written too, which the next
// band overwrites from its own start (the edges do not decrease) or the
// array's room of four past 512 takes.
inline void fill_gains(int32_t *gains, int32_t lo, int32_t hi, int32x4_t g) {
    int32_t *p = gains + lo;
    const int32_t *const end = gains + hi;
    do {
        vst1q_s32(p, g);
        p += 4;
    } while (p < end);
}

// Output of bins [0, end) with gains[k] for bin k: write_band's arithmetic.
void write_all_bins(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *gains,
                    int32_t end, int32_t scale) {
    const int32x4_t s = vdupq_n_s32(scale);
    // One pointer per stream, each stepped by its post-indexed load or store;
    // the empty asm hides that the spectra lie at fixed distances, which
    // would have each turn compute two of the addresses from the third.
    const int32_t *pl = &left[0].re, *pr = &right[0].re, *pg = gains;
    int32_t *po = &out[0].re;
    __asm__("" : "+r"(pr), "+r"(po));
    const int32_t *const pg_end = gains + (end & ~3);
    for (; pg != pg_end; pl += 8, pr += 8, pg += 4, po += 8) {
        const int32x4x2_t l = vld2q_s32(pl), r = vld2q_s32(pr);
        const int32x4_t g = vld1q_s32(pg);
        vst2q_s32(po, (int32x4x2_t{{centre_part(l.val[0], r.val[0], g, s), centre_part(l.val[1], r.val[1], g, s)}}));
    }
    for (int32_t k = end & ~3; k < end; ++k) write_band(out + k, left, right, k, k + 1, gains[k], scale);
}

}  // namespace

void gain_quotient_pair_neon(const BandStats cur[2], const BandStats avg[2], GainQuotient out[2]) {
    auto lanes = [](const BandStats s[2], int64x2_t v[4]) {
        v[0] = int64x2_t{s[0].pow_left, s[1].pow_left};
        v[1] = int64x2_t{s[0].pow_right, s[1].pow_right};
        v[2] = int64x2_t{s[0].cross_re, s[1].cross_re};
        v[3] = int64x2_t{s[0].cross_im, s[1].cross_im};
    };
    int64x2_t c[4], a[4];
    lanes(cur, c);
    lanes(avg, a);
    int32x2_t num, den;
    gain_quotient_lanes(c, a, neg_shift_tables(), &num, &den);
    out[0] = {vget_lane_s32(num, 0), vget_lane_s32(den, 0)};
    out[1] = {vget_lane_s32(num, 1), vget_lane_s32(den, 1)};
}

void gain_pair_neon(const GainQuotient qt[2], const int32_t *sqrt_tab, int32_t out[2]) {
    const int32x2_t g = gains_of_quotients(int32x2_t{qt[0].num, qt[1].num}, int32x2_t{qt[0].den, qt[1].den}, sqrt_tab);
    vst1_s32(out, g);
}

void separation_neon(AzCntrState *st, const AzTableSet *tables) {
    const int32_t *edges = st->band_edges;
    const int32_t bands = st->band_count;
    // The one-pass output needs the running output position to be the bin
    // itself: edges from 0, non-decreasing, within the spectra (the last two
    // checked by running_sums). Other tables take the band-by-band frame.
    int32_t gains[512 + 4];  // room for the last band's overshoot
    int32x4_t runs[AZ_MAX_BANDS + 1];
    if (bands < 1 || bands > AZ_MAX_BANDS || edges[0] != 0 ||
        !running_sums(st->cpxbuf_left, st->cpxbuf_right, edges, bands, runs)) {
        separation_frame<norm_shift3_clz, norm_shift7_clz, kDiv31>(st, tables);
        return;
    }
    int64_t *const averages[4] = {st->avg_pow_left, st->avg_pow_right, st->avg_cross_re, st->avg_cross_im};
    const NegShiftTables tabs = neg_shift_tables();
    int32_t b = 0;
    // Two bands at a time, all in registers: statistics and averages, the
    // quotients in lanes, then per lane the division (kDiv31) and the root.
    for (; b + 2 <= bands; b += 2) {
        int64x2_t cur[4], avg[4];
        stats_and_averages_pair(vsubq_s32(runs[b + 1], runs[b]), vsubq_s32(runs[b + 2], runs[b + 1]), averages, b,
                                cur, avg);
        int32x2_t num, den;
        gain_quotient_lanes(cur, avg, tabs, &num, &den);
        const int32x2_t g = gains_of_quotients(num, den, tables->sqrt_tab);
        const int32x4_t g0 = vdupq_lane_s32(g, 0), g1 = vdupq_lane_s32(g, 1);
        fill_gains(gains, edges[b], edges[b + 1], g0);
        fill_gains(gains, edges[b + 1], edges[b + 2], g1);
    }
    if (b < bands) {  // an odd last band
        int32_t sum[4];
        vst1q_s32(sum, vsubq_s32(runs[b + 1], runs[b]));
        const BandStats cur = stats_of_sums({sum[0], sum[1]}, {sum[2], sum[3]});
        const BandStats avg = smooth_band({averages[0], averages[1], averages[2], averages[3]}, b, cur);
        const int32x4_t gv = vdupq_n_s32(gain_of_quotient<kDiv31>(quotient_of(cur, avg), tables->sqrt_tab));
        fill_gains(gains, edges[b], edges[b + 1], gv);
    }
    write_all_bins(st->cpxbuf_cntr, st->cpxbuf_left, st->cpxbuf_right, gains, edges[bands], st->out_scale);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
