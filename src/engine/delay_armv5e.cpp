// delay_armv5e.cpp - stages 5 to 7 of the chain on ARMv5TE: each run of
// the rings up to their end in one pass (delay_armv5e.S) that swaps the
// samples through the rings, subtracts the centre and takes the 16-bit
// units. Equal to delay_subtract_to16_portable.
#include "engine/engine.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" void az_delay_sub16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                      int32_t *ring_l, int32_t *ring_r, int32_t n);

namespace az {

// Sample i meets ring entry (idx + i) mod 256; within a run the entries are
// distinct, and a later run reads what an earlier one wrote, as the
// portable pass does sample by sample.
int32_t delay_subtract_to16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                   int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n) {
    for (int32_t i = 0; i < n;) {
        const int32_t run = n - i < 256 - idx ? n - i : 256 - idx;
        az_delay_sub16_armv5e(left + i, right + i, cntr + i, centre + i, ring_l + idx, ring_r + idx, run);
        i += run;
        idx = (idx + run) & 255;
    }
    return idx;
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
