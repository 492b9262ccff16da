// separation_a64.cpp - the direct/ambient separation on AArch64: the frame
// loop of separation_frame.h with the normalising shift found by one CLZ
// (clz_norm_shift) and the 31-step restoring division as one 64-bit UDIV.
// Both compute the portable functions exactly (the tests compare them on
// extreme words).
#include "separation/separation_frame.h"

#if defined(AZ_NEON_FAST_FORMS)

namespace az {

// restoring_div31(num, den) for den > 0: 0x7FFFFFFF for num >= den, 0 for a
// negative num; otherwise the loop's quotient floor(num 2^31 / den), which
// the 64-bit unsigned division gives at once (num 2^31 < 2^62).
int32_t div31_a64(int32_t num, int32_t den) {
    if (num >= den) return INT32_MAX;
    if (num < 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(num) << 31) / static_cast<uint32_t>(den));
}

void separation_a64(AzCntrState *st, const AzTableSet *tables, int32_t) {
    separation_frame<norm_shift3_clz, norm_shift7_clz, div31_a64>(st, tables);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
