// separation.h - band statistics, averaging, normalising shifts, division and
// square-root interpolation shared by the direct/ambient separation and its
// exported second form. Internal to the library.
//
// A band's gain is sqrt(similarity^2 x coherence^2), both ratios formed from
// 64-bit statistics that are normalised into 31-bit operands before they are
// multiplied. Every shift is arithmetic, every sum wraps at its width.
#ifndef AZ_SEPARATION_SEPARATION_H
#define AZ_SEPARATION_SEPARATION_H

#include <cstdint>

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace az {

// Averaging weights, Q31: alpha on the past, beta on the current frame, each
// one unit below its nearest Q31 value (0.9, 0.1), so alpha + beta =
// 0x7FFFFFFE.
inline constexpr int32_t kAvgPastQ31 = 0x73333332;
inline constexpr int32_t kAvgNewQ31 = 0x0CCCCCCC;
static_assert(kAvgPastQ31 == q31(0.9) - 1, "alpha is one unit below 0.9");
static_assert(kAvgNewQ31 == q31(0.1) - 1, "beta is one unit below 0.1");
// Largest value a normalised quantity may keep.
inline constexpr int64_t kNormLimit = 0x7FFFFFFE;

// The four statistics of one band: powers |SL|^2, |SR|^2 and the cross
// spectrum SL conj(SR) = cross_re + j cross_im, 64-bit (wrapping).
struct BandStats {
    int64_t pow_left;
    int64_t pow_right;
    int64_t cross_re;
    int64_t cross_im;
};

// The caller's four per-band average arrays.
struct BandAverages {
    int64_t *pow_left;
    int64_t *pow_right;
    int64_t *cross_re;
    int64_t *cross_im;
};

// Statistics of the band sums SL, SR of bins lo <= k < hi (32-bit wrapping
// sums of the real and imaginary parts). All zero when lo >= hi.
BandStats band_stats(const ComplexQ31 *left, const ComplexQ31 *right, int32_t lo, int32_t hi);

// The statistics of band sums sl, sr (the products of band_stats).
constexpr BandStats stats_of_sums(ComplexQ31 sl, ComplexQ31 sr) {
    return {add64(mul64(sl.re, sl.re), mul64(sl.im, sl.im)), add64(mul64(sr.re, sr.re), mul64(sr.im, sr.im)),
            add64(mul64(sl.re, sr.re), mul64(sl.im, sr.im)), sub64(mul64(sl.im, sr.re), mul64(sl.re, sr.im))};
}

// Updates entry b of the four averages, avg = W(avg, alpha) + W(cur, beta),
// and returns the new values.
BandStats smooth_band(const BandAverages &avg, int32_t b, const BandStats &cur);

// W(x, c): a 64-bit x weighted by a Q31 constant c, the upper part truncated
// to 32 bits before its product: low(x >> 31) c + ((x & 0x7FFFFFFF) c >> 31).
constexpr int64_t weight_q31(int64_t x, int32_t c) {
    const int32_t upper = lo32(asr64(x, 31));
    const int32_t lower = lo32(x & 0x7FFFFFFF);
    return add64(mul64(upper, c), asr64(mul64(lower, c), 31));
}

// N(x, step): 0 for x <= 0x7FFFFFFE (a negative x included), otherwise the
// smallest positive multiple of step that brings x >> n down to 0x7FFFFFFE.
constexpr int norm_shift(int64_t x, int step) {
    int n = 0;
    while (asr64(x, n) > kNormLimit) n += step;
    return n;
}

// Restoring division with 31 quotient bits: floor(num 2^31 / den) for
// 0 <= num < den, 0x7FFFFFFF for num >= den > 0. No division instruction.
constexpr int32_t restoring_div31(int64_t num, int64_t den) {
    int64_t r = num;
    int32_t q = 0;
    for (int i = 0; i < 31; ++i) {
        r = shl64(r, 1);
        q = shl32(q, 1);
        if (r >= den) {
            q |= 1;
            r = sub64(r, den);
        }
    }
    return q;
}

// Square root of a Q31 x (0..0x7FFFFFFF) from the 2049-entry table: entry
// i = x >> 20 plus the part of the step to entry i + 1 given by the weight
// ((x >> 1) & weight_mask) << 11, a Q31 fraction. az_fsqrt uses the mask
// 0xFFF: bits 1 to 12, (x mod 2^13) / 2^21, less than 1/256 of a step. The
// separation's second form uses 0xFFFFF: bits 1 to 20, (x mod 2^21) / 2^21,
// which includes the lowest index bit, so for an odd i the weight is one half
// plus half the position inside the interval, for an even i half of it.
constexpr int32_t sqrt_interp(int32_t x, const int32_t *table, int32_t weight_mask) {
    const int32_t i = asr32(x, 20);
    const int32_t f = shl32(asr32(x, 1) & weight_mask, 11);
    const int64_t d = sub64(mul64(table[i + 1], f), mul64(table[i], f));
    return add32(table[i], lo32(asr64(d, 31)));
}

// The operands of a band's quotient. With cur the frame's statistics and avg
// the updated averages:
//   similarity^2 = NUM1 / DEN1, NUM1 = |X|^2, DEN1 = ((|SL|^2 + |SR|^2)/2)^2
//   coherence^2  = NUM2 / DEN2, NUM2 = |<X>|^2, DEN2 = <|SL|^2> <|SR|^2>
// each pair normalised alike by norm (so the shift cancels in the ratio), and
// num = NUM1' NUM2' >> 31, den = DEN1' DEN2' >> 31 after a joint normalising
// shift of each pair. The shift rules are the caller's.
struct GainQuotient {
    int32_t num;
    int32_t den;
};

template <int (*Norm)(int64_t), int (*Joint)(int64_t)>
GainQuotient gain_quotient(const BandStats &cur, const BandStats &avg) {
    auto max2 = [](int64_t a, int64_t b) { return a > b ? a : b; };
    auto low_asr = [](int64_t x, int n) { return lo32(asr64(x, n)); };
    auto sum_sq = [](int32_t a, int32_t b) { return add64(mul64(a, a), mul64(b, b)); };

    const int64_t xr = abs64(cur.cross_re), xi = abs64(cur.cross_im);
    const int sh1 = Norm(max2(max2(cur.pow_left, cur.pow_right), max2(xr, xi)));
    const int64_t num1 = sum_sq(low_asr(xr, sh1), low_asr(xi, sh1));
    const int32_t s = add32(half32(low_asr(cur.pow_left, sh1)), half32(low_asr(cur.pow_right, sh1)));
    const int64_t den1 = mul64(s, s);

    // The cross averages enter with their sign; negative powers count as 0.
    const int64_t m0 = max2(max2(avg.pow_left, avg.pow_right), 0);
    const int sh2 = Norm(max2(m0, max2(avg.cross_re, avg.cross_im)));
    const int64_t num2 = sum_sq(low_asr(avg.cross_re, sh2), low_asr(avg.cross_im, sh2));
    const int64_t den2 = mul64(low_asr(avg.pow_left, sh2), low_asr(avg.pow_right, sh2));

    const int sh3 = Joint(max2(den1, num1));
    const int sh4 = Joint(max2(den2, num2));
    return {low_asr(mul64(low_asr(num1, sh3), low_asr(num2, sh4)), 31),
            low_asr(mul64(low_asr(den1, sh3), low_asr(den2, sh4)), 31)};
}

// az_fsqrt: the table-driven square root of a Q31 x (0..0x7FFFFFFF).
int32_t fsqrt(int32_t x, const int32_t *table);

// az_Write_cpxC_DAS_arm: centre bins for one band at dst, 2 (((gain (l + r))
// >> 32) scale >> 32); one bin for n <= 0.
void write_centre_bins(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left, const ComplexQ31 *right,
                       int32_t gain, int32_t scale);

// az_direct_ambient_seperation_init: band count and edges for a rate in Hz
// from the instance's table set; the four averages cleared.
void separation_init(int32_t rate, int32_t *band_count, const int32_t **band_edges, AzCntrState *st,
                     const AzTableSet *tables);

// Steps the separation through band b of st's current spectra: band sums,
// update of the band's four averages, and the gain (Q31, 0x26666666 <= g <
// 2^31). Called once per band and frame, in band order, by the separation.
int32_t separation_band_gain(AzCntrState *st, const AzTableSet *tables, int32_t b);

}  // namespace az

#endif  // AZ_SEPARATION_SEPARATION_H
