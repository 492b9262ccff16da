// separation_arm.cpp - the separation's second form on ARMv5TE: the band
// loop of second_form.h with normalising shifts from one CLZ of the upper
// word and a division by 3 as a UMULL by the reciprocal 0xAAAAAAAB, and the
// 31-step division on 32-bit words, two quotient bits per turn. The 64-bit
// statistics and products are SMULL / SMLAL, which GCC emits for the helpers
// of fixed_point.h; the output writer az_Write_cpxC_DAS_arm is the one of
// ../separation_arm.cpp for the same reason.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "arm/fixed_point_arm.h"
#include "separation/second_form.h"
#include "tovelin_audiozoom.h"

namespace {

using namespace az;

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

}  // namespace

extern "C" {

// Bands 0..34 with the balance, then bands 35..band_count-1. *balance ends as
// the mean over bands 0..34 of (AR - AL) / (AL + AR), Q31.
int32_t az_direct_ambient_seperation_proc_arm(ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right,
                                              const int32_t *edges, int64_t *avg_pow_left, int64_t *avg_pow_right,
                                              int64_t *avg_cross_re, int64_t *avg_cross_im, int32_t band_count,
                                              int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale) {
    return SecondForm<clz_shift3, div31>::run(cntr, left, right, edges,
                                              {avg_pow_left, avg_pow_right, avg_cross_re, avg_cross_im},
                                              band_count, balance, sqrt_tab, scale);
}

}  // extern "C"

#endif  // AZ_ARM_DSP
