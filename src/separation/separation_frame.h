// separation_frame.h - the per-frame band loop of the direct/ambient
// separation, with its normalising shift and division as parameters: the
// portable separation (separation.cpp) and its fast forms
// (separation_armv5e.cpp) differ only in how they compute those two exact
// functions. Internal to the library.
#ifndef AZ_SEPARATION_SEPARATION_FRAME_H
#define AZ_SEPARATION_SEPARATION_FRAME_H

#include <cstdint>

#include "fixed_point.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

// Gain floor 0.3 in Q31, and the threshold at or below which it replaces g.
inline constexpr int32_t kGainFloorQ31 = q31(0.3);
inline constexpr int32_t kGainThresholdQ31 = 0x26666665;
static_assert(kGainThresholdQ31 == kGainFloorQ31 - 1, "a gain at or below the floor's lower neighbour is floored");

// A band's gain from its quotient: the floor for den <= 0 (a silent or
// near-silent band, or a channel whose averaged power is still zero),
// otherwise the square root of Div(num, den), floored. Q31, 0x26666666 <=
// g < 2^31. Div must equal restoring_div31 for den > 0.
template <int32_t (*Div)(int32_t num, int32_t den)>
int32_t gain_of_quotient(GainQuotient qt, const int32_t *sqrt_tab) {
    if (qt.den <= 0) return kGainFloorQ31;
    const int32_t g = fsqrt(Div(qt.num, qt.den), sqrt_tab);
    return g <= kGainThresholdQ31 ? kGainFloorQ31 : g;
}

// The gain of band b (Q31, 0x26666666 <= g < 2^31) from st's current
// spectra, after updating the band's averages. Norm3 and Norm7 must equal
// norm_shift(x, 3) and norm_shift(x, 7); Div must equal restoring_div31 for
// den > 0.
template <int (*Norm3)(int64_t), int (*Norm7)(int64_t), int32_t (*Div)(int32_t num, int32_t den)>
int32_t band_gain(AzCntrState *st, const AzTableSet *tables, int32_t b) {
    const BandStats cur = band_stats(st->cpxbuf_left, st->cpxbuf_right, st->band_edges[b],
                                     st->band_edges[b + 1]);
    const BandAverages avgs{st->avg_pow_left, st->avg_pow_right, st->avg_cross_re,
                            st->avg_cross_im};
    const BandStats avg = smooth_band(avgs, b, cur);
    return gain_of_quotient<Div>(gain_quotient<Norm3, Norm7>(cur, avg), tables->sqrt_tab);
}

// The centre bins of one band, lo <= k < hi, written from out on with gain
// g: t = (left g + right g) >> 32, i.e. g (left + right) / 2 on the
// channels' scale, then (t scale) >> 31, each part alike. Returns the
// position after the band.
inline ComplexQ31 *write_band(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right, int32_t lo,
                              int32_t hi, int32_t g, int32_t scale) {
    for (int32_t k = lo; k < hi; ++k, ++out) {
        const ComplexQ31 l = left[k], r = right[k];
        out->re = mul32_q31(hi32(add64(mul64(l.re, g), mul64(r.re, g))), scale);
        out->im = mul32_q31(hi32(add64(mul64(l.im, g), mul64(r.im, g))), scale);
    }
    return out;
}

// Writes bins 0..256 of st->cpxbuf_cntr from bins 0..256 of cpxbuf_left and
// cpxbuf_right, band by band (write_band with out_scale).
template <int (*Norm3)(int64_t), int (*Norm7)(int64_t), int32_t (*Div)(int32_t num, int32_t den)>
void separation_frame(AzCntrState *st, const AzTableSet *tables) {
    ComplexQ31 *out = st->cpxbuf_cntr;
    for (int32_t b = 0; b < st->band_count; ++b) {
        const int32_t g = band_gain<Norm3, Norm7, Div>(st, tables, b);
        out = write_band(out, st->cpxbuf_left, st->cpxbuf_right, st->band_edges[b], st->band_edges[b + 1], g,
                         st->out_scale);
    }
}

// restoring_div31(num, den) for den > 0 by one 64-bit division: 0x7FFFFFFF
// for num >= den, 0 for a negative num; otherwise the loop's quotient
// floor(num 2^31 / den), which the unsigned division gives at once
// (num 2^31 < 2^62). The AArch64 (UDIV) and x86-64 forms use it.
inline int32_t div31_by_divide(int32_t num, int32_t den) {
    if (num >= den) return INT32_MAX;
    if (num < 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(num) << 31) / static_cast<uint32_t>(den));
}

// norm_shift(x, step) from one count of leading zeros (CLZ on ARM) instead
// of a loop of 64-bit shifts: for x > 0x7FFFFFFE with bit length len >= 31,
// the multiples of step below len - 31 leave x >> n >= 2^31, and
// n0 = step ceil((len - 31) / step) leaves x >> n0 <= 0x7FFFFFFF, which is
// one too many only when x >> n0 is exactly 0x7FFFFFFF.
template <int Step>
int clz_norm_shift(int64_t x) {
    if (x <= kNormLimit) return 0;
    const auto hi = static_cast<uint32_t>(hi32(x)), lo = static_cast<uint32_t>(x);
    const int len = hi != 0 ? 64 - __builtin_clz(hi) : 32 - __builtin_clz(lo);
    int n = (len - 31 + Step - 1) / Step * Step;
    if (asr64(x, n) > kNormLimit) n += Step;
    return n;
}
inline int norm_shift3_clz(int64_t x) { return clz_norm_shift<3>(x); }
inline int norm_shift7_clz(int64_t x) { return clz_norm_shift<7>(x); }

// The same from one 64-bit count of leading zeros, for targets that have
// one instruction for it (WebAssembly's i64.clz) and none for the 32-bit
// halves' choice; without branches (selects only), so that a run of bands
// costs no mispredicted jumps. For x <= 0x7FFFFFFE the bit-length excess is
// taken as 0, so n = 0 and x >> n passes the check unchanged.
template <int Step>
int clz64_norm_shift(int64_t x) {
    const auto excess = x > kNormLimit ? static_cast<unsigned>(33 - __builtin_clzll(static_cast<uint64_t>(x))) : 0u;
    const int n = static_cast<int>((excess + Step - 1) / Step * Step);
    return asr64(x, n) > kNormLimit ? n + Step : n;
}
inline int norm_shift3_clz64(int64_t x) { return clz64_norm_shift<3>(x); }
inline int norm_shift7_clz64(int64_t x) { return clz64_norm_shift<7>(x); }

#if defined(AZ_NEON_FAST_FORMS)
// gain_quotient<norm_shift3_clz, norm_shift7_clz> of two bands at once, in
// 64-bit lanes, as the NEON separation computes it (separation_neon.cpp).
void gain_quotient_pair_neon(const BandStats cur[2], const BandStats avg[2], GainQuotient out[2]);
// gain_of_quotient of two quotients at once, the root and the floor in
// lanes, as the NEON separation computes them (its division per target).
void gain_pair_neon(const GainQuotient qt[2], const int32_t *sqrt_tab, int32_t out[2]);
#endif

#if defined(AZ_ARMV5E_FAST_FORMS)
// gain_quotient<norm_shift3_clz, norm_shift7_clz> (separation_armv5e.S).
GainQuotient gain_quotient_armv5e(const BandStats &cur, const BandStats &avg);
// restoring_div31 for den > 0 from a reciprocal, remainder-corrected
// (separation_armv5e.cpp).
int32_t div31_armv5e(int32_t num, int32_t den);
}  // namespace az
extern "C" {
// out[0] = band_stats of n bins, out[1] = smooth_band of them with the
// band's averages at avg (&avg_pow_left[b]; the other three arrays follow
// at AZ_MAX_BANDS apart), which are updated, and the result of
// az_gain_quotient_armv5e of the two; and the centre bins of n bins
// with a band's gain: ((l gain + r gain) >> 32) scale >> 31 per part, as
// separation_frame (separation_armv5e.S).
uint64_t az_sep_band_stats_armv5e(const ComplexQ31 *left, const ComplexQ31 *right, int32_t n, int64_t *avg,
                                  az::BandStats out[2]);
void az_sep_centre_bins_armv5e(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right, int32_t n,
                               int32_t gain, int32_t scale);
// gain_quotient of cur and avg with the shifts N(x, 3) and N(x, 7): num in
// the low word, den in the high word.
uint64_t az_gain_quotient_armv5e(const az::BandStats *cur, const az::BandStats *avg);
// separation_frame of st's spectra with the output scale, the bands through
// the two bin loops, the gains by az_sep_div31_armv5e's division and the
// table root; and that division alone (restoring_div31 for den > 0).
void az_sep_frame_armv5e(AzCntrState *st, const int32_t *sqrt_tab, int32_t scale);
int32_t az_sep_div31_armv5e(int32_t num, int32_t den);
}
namespace az {
#endif

}  // namespace az

#endif  // AZ_SEPARATION_SEPARATION_FRAME_H
