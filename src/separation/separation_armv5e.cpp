// separation_armv5e.cpp - the direct/ambient separation on ARMv5TE: the
// band loop of separation_frame.h with the band sums, the centre bins and
// the quotient operands in assembly (separation_armv5e.S; its normalising
// shifts from one CLZ, as clz_norm_shift), and the restoring division's
// quotient from a Newton reciprocal with an exact remainder correction.
// Each computes the portable function exactly (the tests compare them on
// extreme words). The band loop itself, with the division (the same
// reciprocal and correction) and the root, is assembly too.
#include <cstddef>

#include "separation/separation_frame.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

namespace az {

// restoring_div31(num, den) for den > 0: 0x7FFFFFFF for num >= den, 0 for a
// negative num; otherwise q = floor(num 2^31 / den) < 2^31 from a
// reciprocal. With z = clz(den), d = den << z in [2^31, 2^32) and
// y ~ 2^62 / d (Q30 of 1 / X, X = d / 2^32 in [1/2, 1)): a linear start
// 48/17 - 32/17 X (relative error below 1/17) and three Newton steps
// y (2 - X y) bring y within a few units of its last place, so
// q0 = ((num << z) y) >> 31 is within a few units of q; the remainder
// num 2^31 - q0 den then steps q0 to the one q with 0 <= remainder < den,
// which makes the result exact whatever the estimate's error.
int32_t div31_armv5e(int32_t num, int32_t den) {
    if (num >= den) return INT32_MAX;
    if (num < 0) return 0;
    auto mul_hi = [](uint32_t a, uint32_t b) { return static_cast<uint32_t>((uint64_t{a} * b) >> 32); };
    const int z = __builtin_clz(static_cast<uint32_t>(den));
    const uint32_t d = static_cast<uint32_t>(den) << z;
    uint32_t y = 3031741621u - mul_hi(d, 2021161081u);  // (48/17, 32/17) 2^30
    for (int step = 0; step < 3; ++step) {
        const uint32_t e = 0x80000000u - mul_hi(d, y);   // 2 - X y, Q30
        y = static_cast<uint32_t>((uint64_t{y} * e) >> 30);
    }
    // num << z < d fits a word; the product is below 2^63.
    auto q = static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(num) << z} * y) >> 31);
    int64_t r = static_cast<int64_t>(uint64_t{static_cast<uint32_t>(num)} << 31) -
                static_cast<int64_t>(uint64_t{q} * static_cast<uint32_t>(den));
    while (r < 0) --q, r += den;
    while (r >= den) ++q, r -= den;
    return static_cast<int32_t>(q);
}

// gain_quotient<norm_shift3_clz, norm_shift7_clz> in assembly, the
// statistics in registers.
namespace {

// The assembly's two words: num low, den high.
GainQuotient unpack_quotient(uint64_t q) {
    return {static_cast<int32_t>(static_cast<uint32_t>(q)), static_cast<int32_t>(static_cast<uint32_t>(q >> 32))};
}

}  // namespace

GainQuotient gain_quotient_armv5e(const BandStats &cur, const BandStats &avg) {
    return unpack_quotient(az_gain_quotient_armv5e(&cur, &avg));
}

// The assembly reaches the band's four averages from the first.
static_assert(offsetof(AzCntrState, avg_pow_right) == offsetof(AzCntrState, avg_pow_left) + 8 * AZ_MAX_BANDS &&
              offsetof(AzCntrState, avg_cross_re) == offsetof(AzCntrState, avg_pow_right) + 8 * AZ_MAX_BANDS &&
              offsetof(AzCntrState, avg_cross_im) == offsetof(AzCntrState, avg_cross_re) + 8 * AZ_MAX_BANDS);

// The assembly's offsets into AzCntrState and its gain floor.
static_assert(offsetof(AzCntrState, band_count) == 0 && offsetof(AzCntrState, band_edges) == 4 &&
              offsetof(AzCntrState, avg_pow_left) == 8 && offsetof(AzCntrState, cpxbuf_left) == 2248 &&
              offsetof(AzCntrState, cpxbuf_right) == offsetof(AzCntrState, cpxbuf_left) + 4096 &&
              offsetof(AzCntrState, cpxbuf_cntr) == offsetof(AzCntrState, cpxbuf_left) + 8192);
static_assert(kGainFloorQ31 == 0x26666666);

// separation_frame in one assembly loop over the bands, the band's bins
// read twice: first for the statistics and the averages, then, with the
// band's gain, for the centre bins.
void separation_armv5e(AzCntrState *st, const AzTableSet *tables) {
    az_sep_frame_armv5e(st, tables->sqrt_tab, st->out_scale);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
