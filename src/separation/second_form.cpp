// second_form.cpp - the separation's exported second form
// (az_direct_ambient_seperation_proc_arm) and its output writer
// (az_Write_cpxC_DAS_arm). The band loop is second_form.h; where the ARMv5TE
// tier is selected its 31-step division is the 32-bit one of
// second_form_armv5e.cpp. The compiler makes the leading-zero count below
// CLZ and the products SMULL on ARM.
//
// Differs from az_direct_ambient_seperation_proc in the normalising shifts
// (multiples of 3 found by one count of leading zeros, also for the joint
// shifts), in the gain (no floor: 0 for den <= 0), in the square root (the
// step to the next entry weighted by bits 1 to 20 of the quotient) and in
// the output rounding (upper words of both products, so bit 0 is always 0).
// It also returns a level balance of the two channels over bands 0..34.
#include "fast_forms.h"
#include "fixed_point.h"
#include "separation/second_form.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

// Centre bins for one band at dst: 2 (((gain (l + r)) >> 32) scale >> 32),
// real and imaginary parts alike; l + r wraps at 32 bits. One bin for n <= 0.
void write_centre_bins(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left, const ComplexQ31 *right,
                       int32_t gain, int32_t scale) {
    auto part = [&](int32_t l, int32_t r) { return shl32(mul32_hi(mul32_hi(gain, add32(l, r)), scale), 1); };
    do {
        dst->re = part(left->re, right->re);
        dst->im = part(left->im, right->im);
        ++dst, ++left, ++right;
    } while (--n > 0);
}

// S(x): 0 for x < 0x7FFFFFFF; otherwise 3 ceil((33 - lz) / 3), lz the leading
// zeros of the upper word (32 when it is 0), so that x >> S(x) < 2^31. The
// division by 3 is the multiplication by the reciprocal 0xAAAAAAAB:
// ceil(m / 3) = ((m + 2) 0xAAAAAAAB) >> 33 for every 32-bit m.
int second_form_shift(int64_t x) {
    if (x < 0x7FFFFFFF) return 0;
    const uint32_t m = 33u - static_cast<uint32_t>(clz32(static_cast<uint32_t>(hi32(x))));
    return 3 * static_cast<int>(((m + 2u) * uint64_t{0xAAAAAAAB}) >> 33);
}

int32_t second_form_div31(int64_t num, int32_t den) { return restoring_div31(num, den); }

}  // namespace az

extern "C" {

void az_Write_cpxC_DAS_arm(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left, const ComplexQ31 *right,
                           int32_t gain, int32_t scale) {
    az::write_centre_bins(n, dst, left, right, gain, scale);
}

// *balance ends as the mean over bands 0..34 of (AR - AL) / (AL + AR), Q31:
// positive when the right channel is the louder in the averaged powers.
// band_count must be at least 35.
int32_t az_direct_ambient_seperation_proc_arm(
    ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges,
    int64_t *avg_pow_left, int64_t *avg_pow_right, int64_t *avg_cross_re, int64_t *avg_cross_im,
    int32_t band_count, int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale) {
    using az::SecondForm;
    const az::BandAverages averages{avg_pow_left, avg_pow_right, avg_cross_re, avg_cross_im};
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) {
        return SecondForm<az::second_form_shift, az::second_form_div31_armv5e>::run(
            cntr, left, right, edges, averages, band_count, balance, sqrt_tab, scale);
    }
#endif
    return SecondForm<az::second_form_shift, az::second_form_div31>::run(cntr, left, right, edges, averages,
                                                                        band_count, balance, sqrt_tab, scale);
}

}  // extern "C"
