// separation_a64.cpp - the direct/ambient separation on AArch64: the frame
// loop of separation_frame.h with the normalising shift found by one CLZ
// (clz_norm_shift) and the 31-step restoring division as one 64-bit UDIV
// (div31_by_divide).
// Both compute the portable functions exactly (the tests compare them on
// extreme words).
#include "separation/separation_frame.h"

#if defined(AZ_NEON_FAST_FORMS)

namespace az {

void separation_a64(AzCntrState *st, const AzTableSet *tables, int32_t) {
    separation_frame<norm_shift3_clz, norm_shift7_clz, div31_by_divide>(st, tables);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
