// second_form.h - the band loop of the separation's exported second form
// (second_form.cpp), with its normalising shift S (Shift) and 31-step
// restoring division (Div) as parameters.
#ifndef AZ_SEPARATION_SECOND_FORM_H
#define AZ_SEPARATION_SECOND_FORM_H

#include <cstdint>

#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

// Bands that take part in the balance, and the weight of each, 2^31 / 35
// truncated (Q31).
inline constexpr int32_t kBalanceBands = 35;
inline constexpr int32_t kBalanceWeightQ31 = 0x03A83A83;
static_assert(kBalanceWeightQ31 == q31(1.0 / 35) - 1, "2^31 / 35 truncated, one unit below the nearest Q31 value");

// The second form's shift rule S(x) (second_form.cpp) and its division,
// floor(num 2^31 / den) for 0 <= num < den, 0x7FFFFFFF for num >= den > 0, 0
// for num < 0 < den: restoring_div31 in 64 bits, or the 32-bit form of
// second_form_armv5e.cpp, which the ARMv5TE tier takes, with the same
// results.
int second_form_shift(int64_t x);
int32_t second_form_div31(int64_t num, int32_t den);
#if defined(AZ_ARMV5E_FAST_FORMS)
int32_t second_form_div31_armv5e(int64_t num, int32_t den);
#endif

// Shift: S(x), 0 for x < 0x7FFFFFFF, else the multiple of 3 that brings x
// below 2^31. Div: floor(num 2^31 / den) for 0 <= num < den, 0x7FFFFFFF for
// num >= den > 0, 0 for num < 0 < den.
template <int (*Shift)(int64_t), int32_t (*Div)(int64_t, int32_t)>
struct SecondForm {
    // The band's gain, Q31 in 0 .. 2^31 - 1, not floored: 0 for den <= 0.
    static int32_t band_gain(const BandStats &cur, const BandStats &avg, const int32_t *sqrt_tab) {
        const GainQuotient qt = gain_quotient<Shift, Shift>(cur, avg);
        return qt.den <= 0 ? 0 : sqrt_interp(Div(qt.num, qt.den), sqrt_tab, 0xFFFFF);
    }

    // The band's share of the balance: (AR - AL) / (AL + AR) / 35 in Q31,
    // both normalised by one shift; the product with the weight truncates
    // toward minus infinity (-61356675 for a silent right channel, +61356674
    // for a silent left one). 0 when the normalised sum is 0.
    static int32_t balance_share(const BandStats &avg) {
        const int64_t d = sub64(avg.pow_right, avg.pow_left), s = add64(avg.pow_left, avg.pow_right);
        const int64_t ad = abs64(d), as = abs64(s);
        const int sh = Shift(ad > as ? ad : as);
        const int32_t d5 = lo32(asr64(d, sh)), s5 = lo32(asr64(s, sh));
        if (s5 == 0) return 0;
        const int32_t q5 = Div(abs64(d5), s5);
        return mul32_q31(d5 < 0 ? neg32(q5) : q5, kBalanceWeightQ31);
    }

    // Band sums at edges[b]..edges[b+1]; the output reads and writes at the
    // running position p, which is the band's first bin for gapless tables
    // starting at 0. *scale is read once per band. The first 35 bands are
    // processed whatever band_count says, and only they add to *balance.
    static int32_t run(ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right,
                       const int32_t *edges, const BandAverages &avgs, int32_t band_count,
                       int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale) {
        *balance = 0;
        int32_t p = 0;
        const int32_t bands = band_count > kBalanceBands ? band_count : kBalanceBands;
        for (int32_t b = 0; b < bands; ++b) {
            const int32_t lo = edges[b], n = sub32(edges[b + 1], lo);
            const BandStats cur = band_stats(left, right, lo, edges[b + 1]);
            const BandStats avg = smooth_band(avgs, b, cur);
            write_centre_bins(n, cntr + p, left + p, right + p, band_gain(cur, avg, sqrt_tab), *scale);
            p = add32(p, n);
            if (b < kBalanceBands) *balance = add32(*balance, balance_share(avg));
        }
        return band_count;
    }
};

}  // namespace az

#endif  // AZ_SEPARATION_SECOND_FORM_H
