// separation_arm.cpp - portable form of the separation's second form and its
// output writer (the ARM-instruction form replaces this file's code when
// AZ_ARM_DSP is set).
//
// Differs from az_direct_ambient_seperation_proc in the normalising shifts
// (multiples of 3 found by one count of leading zeros, also for the joint
// shifts), in the gain (no floor: 0 for den <= 0), in the square root (the
// step to the next entry weighted by bits 1 to 20 of the quotient) and in
// the output rounding (upper words of both products, so bit 0 is always 0).
// It also returns a level balance of the two channels over bands 0..34.
#include "arm_features.h"

#if !AZ_ARM_DSP

#include <bit>

#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace {

using namespace az;

// S(x): 0 for x < 0x7FFFFFFF; otherwise 3 ceil((33 - lz) / 3), lz the leading
// zeros of the upper word (32 when it is 0), so that x >> S(x) < 2^31. The
// division by 3 is the multiplication by the reciprocal 0xAAAAAAAB:
// ceil(m / 3) = ((m + 2) 0xAAAAAAAB) >> 33 for every 32-bit m.
int clz_shift3(int64_t x) {
    if (x < 0x7FFFFFFF) return 0;
    const uint32_t m = 33u - static_cast<uint32_t>(std::countl_zero(static_cast<uint32_t>(hi32(x))));
    return 3 * static_cast<int>(((m + 2u) * uint64_t{0xAAAAAAAB}) >> 33);
}

// Q31 band weight of the balance: 2^31 / 35, truncated.
constexpr int32_t kBalanceWeightQ31 = 0x03A83A83;
// Bands that take part in the balance.
constexpr int32_t kBalanceBands = 35;

// The band's gain, Q31 in 0 .. 2^31 - 1 (not floored).
int32_t band_gain(const BandStats &cur, const BandStats &avg, const int32_t *sqrt_tab) {
    const GainQuotient qt = gain_quotient<clz_shift3, clz_shift3>(cur, avg);
    if (qt.den <= 0) return 0;
    return sqrt_interp(restoring_div31(qt.num, qt.den), sqrt_tab, 0xFFFFF);
}

// Q31 share of the band in the balance: (AR - AL) / (AL + AR) / 35, with the
// truncation of the product toward minus infinity (so -61356675 for a silent
// right channel, +61356674 for a silent left one); 0 when the normalised sum
// is 0.
int32_t balance_term(const BandStats &avg) {
    const int64_t d = sub64(avg.pow_right, avg.pow_left);
    const int64_t s = add64(avg.pow_left, avg.pow_right);
    const int64_t ad = abs64(d), as = abs64(s);
    const int sh = clz_shift3(ad > as ? ad : as);
    const int32_t d5 = lo32(asr64(d, sh)), s5 = lo32(asr64(s, sh));
    if (s5 == 0) return 0;
    const int32_t q5 = restoring_div31(abs64(d5), s5);
    return mul32_q31(d5 < 0 ? neg32(q5) : q5, kBalanceWeightQ31);
}

}  // namespace

extern "C" {

// Centre bins for one band at dst: 2 (((gain (l + r)) >> 32) scale >> 32),
// real and imaginary parts alike; l + r wraps at 32 bits. One bin for n <= 0.
void az_Write_cpxC_DAS_arm(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left,
                           const ComplexQ31 *right, int32_t gain, int32_t scale) {
    auto part = [&](int32_t l, int32_t r) { return shl32(mul32_hi(mul32_hi(gain, add32(l, r)), scale), 1); };
    do {
        dst->re = part(left->re, right->re);
        dst->im = part(left->im, right->im);
        ++dst, ++left, ++right;
    } while (--n > 0);
}

// Band sums at edges[b]..edges[b+1]; the output reads and writes at the
// running position p, which is the band's first bin for gapless tables
// starting at 0. *scale is read once per band. *balance ends as the mean over
// bands 0..34 of (AR - AL) / (AL + AR), Q31: positive when the right channel
// is the louder in the averaged powers. band_count must be at least 35.
int32_t az_direct_ambient_seperation_proc_arm(
    ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges,
    int64_t *avg_pow_left, int64_t *avg_pow_right, int64_t *avg_cross_re, int64_t *avg_cross_im,
    int32_t band_count, int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale) {
    const BandAverages avgs{avg_pow_left, avg_pow_right, avg_cross_re, avg_cross_im};
    *balance = 0;
    int32_t p = 0;
    // The first 35 bands are processed whatever band_count says.
    const int32_t bands = band_count > kBalanceBands ? band_count : kBalanceBands;
    for (int32_t b = 0; b < bands; ++b) {
        const int32_t lo = edges[b], n = sub32(edges[b + 1], lo);
        const BandStats cur = band_stats(left, right, lo, edges[b + 1]);
        const BandStats avg = smooth_band(avgs, b, cur);
        az_Write_cpxC_DAS_arm(n, cntr + p, left + p, right + p, band_gain(cur, avg, sqrt_tab), *scale);
        p = add32(p, n);
        if (b < kBalanceBands) *balance = add32(*balance, balance_term(avg));
    }
    return band_count;
}

}  // extern "C"

#endif  // !AZ_ARM_DSP
