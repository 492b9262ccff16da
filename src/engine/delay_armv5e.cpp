// delay_armv5e.cpp - stages 5 to 7 of the chain on ARMv5TE: a swap of each
// ring's contiguous runs with left and right and one subtract-and-shift pass
// (delay_armv5e.S). Equal to delay_subtract_to16_portable.
#include "engine/engine.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" {
void az_swap_words_armv5e(int32_t *a, int32_t *b, int32_t n);
void az_sub_centre16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre, int32_t n);
}

namespace az {

// Sample i meets ring entry (idx + i) mod 256: the rings are swapped in runs
// up to their end, so after the swaps left and right hold the delayed
// samples the portable pass reads from the rings.
int32_t delay_subtract_to16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                   int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n) {
    for (int32_t i = 0; i < n;) {
        const int32_t run = n - i < 256 - idx ? n - i : 256 - idx;
        az_swap_words_armv5e(left + i, ring_l + idx, run);
        az_swap_words_armv5e(right + i, ring_r + idx, run);
        i += run;
        idx = (idx + run) & 255;
    }
    az_sub_centre16_armv5e(left, right, cntr, centre, n);
    return idx;
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
