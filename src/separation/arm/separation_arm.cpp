// separation_arm.cpp - the separation's second form and its output writer on
// ARMv5TE: normalising shifts from one CLZ of the upper word and a division
// by 3 as a UMULL by the reciprocal 0xAAAAAAAB, the 31-step division on
// 32-bit words two quotient bits per turn, and the 64-bit statistics and
// output products by SMULL / SMLAL (which GCC emits for the helpers of
// fixed_point.h). Band sums, averages and the quotient operands are those of
// separation.h.
//
// Differs from az_direct_ambient_seperation_proc in the normalising shifts
// (multiples of 3, also for the joint shifts), in the gain (no floor: 0 for
// den <= 0), in the square root (linear interpolation over bits 1 to 20 of
// the quotient) and in the output rounding (upper words of both products, so
// bit 0 is always 0); it also returns the level balance over bands 0..34.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "arm/fixed_point_arm.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace {

using namespace az;

// Bands that take part in the balance, and the weight of each, 2^31 / 35
// truncated (Q31).
constexpr int32_t kBalanceBands = 35;
constexpr int32_t kBalanceWeightQ31 = 0x03A83A83;

// S(x): 0 for x < 0x7FFFFFFF; otherwise 3 ceil((33 - lz) / 3) with lz the
// leading zeros of the upper word (CLZ gives 32 for 0), so x >> S(x) < 2^31.
// ceil(m / 3) = ((m + 2) 0xAAAAAAAB) >> 33 for every m below 2^32.
int clz_shift3(int64_t x) {
    if (x < 0x7FFFFFFF) return 0;
    const uint32_t m = 33u - static_cast<uint32_t>(arm::clz32(static_cast<uint32_t>(hi32(x))));
    return 3 * static_cast<int>((uint64_t{m + 2u} * 0xAAAAAAABu) >> 33);
}

// restoring_div31(num, den) for den > 0, or for num >= 0 with any den != 0:
// every step subtracts when num >= den (0x7FFFFFFF), none when num < 0 <
// den (0). Otherwise 0 <= r < den < 2^31, so 2r fits a 32-bit unsigned word
// and each step is a shift, a compare and a conditional subtract.
int32_t div31(int64_t num, int32_t den) {
    if (num >= den) return INT32_MAX;
    if (num < 0) return 0;
    uint32_t r = static_cast<uint32_t>(num), q = 0;
    const uint32_t d = static_cast<uint32_t>(den);
    const auto step = [&r, &q, d] {
        r <<= 1;
        q <<= 1;
        if (r >= d) {
            r -= d;
            q |= 1u;
        }
    };
    step();
    for (int turn = 0; turn < 15; ++turn) {
        step();
        step();
    }
    return static_cast<int32_t>(q);
}

// The band's gain, Q31 in 0 .. 2^31 - 1, not floored.
int32_t band_gain(const BandStats &cur, const BandStats &avg, const int32_t *sqrt_tab) {
    const GainQuotient qt = gain_quotient<clz_shift3, clz_shift3>(cur, avg);
    return qt.den <= 0 ? 0 : sqrt_interp(div31(qt.num, qt.den), sqrt_tab, 0xFFFFF);
}

// The band's share of the balance: (AR - AL) / (AL + AR) / 35 in Q31, both
// normalised by one shift; the product with the weight truncates toward
// minus infinity. 0 when the normalised sum is 0.
int32_t balance_share(const BandStats &avg) {
    const int64_t d = sub64(avg.pow_right, avg.pow_left), s = add64(avg.pow_left, avg.pow_right);
    const int64_t ad = abs64(d), as = abs64(s);
    const int sh = clz_shift3(ad > as ? ad : as);
    const int32_t d5 = lo32(asr64(d, sh)), s5 = lo32(asr64(s, sh));
    if (s5 == 0) return 0;
    const int32_t q5 = div31(abs64(d5), s5);
    return mul32_q31(d5 < 0 ? neg32(q5) : q5, kBalanceWeightQ31);
}

// Per-call arguments of the band loop.
struct Frame {
    ComplexQ31 *cntr;
    const ComplexQ31 *left, *right;
    const int32_t *edges;
    BandAverages avg;
    const int32_t *sqrt_tab, *scale;
};

// Band b: statistics at its edges, averages, gain, and the output bins at
// the running position p, which advances by the band's width. Returns the
// updated averages.
BandStats process_band(const Frame &f, int32_t b, int32_t &p) {
    const int32_t lo = f.edges[b], hi = f.edges[b + 1], n = sub32(hi, lo);
    const BandStats cur = band_stats(f.left, f.right, lo, hi);
    const BandStats avg = smooth_band(f.avg, b, cur);
    az_Write_cpxC_DAS_arm(n, f.cntr + p, f.left + p, f.right + p, band_gain(cur, avg, f.sqrt_tab), *f.scale);
    p = add32(p, n);
    return avg;
}

}  // namespace

extern "C" {

// Centre bins of one band: 2 (((gain (l + r)) >> 32) scale >> 32) by two
// SMULLs, real and imaginary parts alike; l + r wraps at 32 bits. One bin
// for n <= 0.
void az_Write_cpxC_DAS_arm(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left, const ComplexQ31 *right,
                           int32_t gain, int32_t scale) {
    do {
        dst->re = shl32(mul32_hi(mul32_hi(gain, add32(left->re, right->re)), scale), 1);
        dst->im = shl32(mul32_hi(mul32_hi(gain, add32(left->im, right->im)), scale), 1);
        ++dst, ++left, ++right;
    } while (--n > 0);
}

// Bands 0..34 with the balance, then bands 35..band_count-1; the first 35
// are processed whatever band_count says. *scale is read once per band.
// *balance ends as the mean over bands 0..34 of (AR - AL) / (AL + AR), Q31:
// positive when the right channel is the louder in the averaged powers.
int32_t az_direct_ambient_seperation_proc_arm(ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right,
                                              const int32_t *edges, int64_t *avg_pow_left, int64_t *avg_pow_right,
                                              int64_t *avg_cross_re, int64_t *avg_cross_im, int32_t band_count,
                                              int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale) {
    const Frame f{cntr, left, right, edges, {avg_pow_left, avg_pow_right, avg_cross_re, avg_cross_im},
                  sqrt_tab, scale};
    int32_t p = 0;
    *balance = 0;
    for (int32_t b = 0; b < kBalanceBands; ++b) *balance = add32(*balance, balance_share(process_band(f, b, p)));
    for (int32_t b = kBalanceBands; b < band_count; ++b) process_band(f, b, p);
    return band_count;
}

}  // extern "C"

#endif  // AZ_ARM_DSP
