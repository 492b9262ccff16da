// bit_reverse_armv5e.cpp - the 512-point bit reversal on ARMv5TE: the 240
// exchanges of az_bit_rev_table (the permutation az_bit_rev performs for
// n = 512), four per loop turn: per two, one LDM of two index pairs, the
// indices turned into addresses in place, each exchange two LDM and two STM
// of the element pair. Other n: az_bit_rev.
#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

namespace az {

void bit_reverse_armv5e(ComplexQ31 *buf, int32_t n, const int32_t *table) {
    if (n != 512) {
        az_bit_rev(buf, n, table);
        return;
    }
    const int32_t *pair = az_bit_rev_table;
    for (int turn = 0; turn < 60; ++turn) {
        __asm__ volatile(
            ".rept 2\n\t"
            "ldmia %[pair]!, {r2, r3, r4, r5}\n\t"
            "add r2, %[buf], r2, lsl #3\n\t"
            "add r3, %[buf], r3, lsl #3\n\t"
            "add r4, %[buf], r4, lsl #3\n\t"
            "add r5, %[buf], r5, lsl #3\n\t"
            "ldmia r2, {r6, r7}\n\t"
            "ldmia r3, {r8, r9}\n\t"
            "stmia r2, {r8, r9}\n\t"
            "stmia r3, {r6, r7}\n\t"
            "ldmia r4, {r6, r7}\n\t"
            "ldmia r5, {r8, r9}\n\t"
            "stmia r4, {r8, r9}\n\t"
            "stmia r5, {r6, r7}\n\t"
            ".endr"
            : [pair] "+r"(pair)
            : [buf] "r"(buf)
            : "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "memory");
    }
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
