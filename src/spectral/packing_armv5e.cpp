// packing_armv5e.cpp - the two-channel split (az_doubleDFT) on ARMv5TE: one
// mirror pair per turn in registers, LDM/LDMDB of both bins, each half()
// as an add of the sign bit and a shift (truncation toward zero, as
// half32), the four outputs stored upwards (STMIA) at k and downwards
// (STMDB) at 512 - k. The same sums, halvings and negations as the portable
// split_spectrum<half32>, bit for bit.
#include "spectral/packing.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

namespace az {

void split_armv5e(ComplexQ31 *Z, ComplexQ31 *Y) {
    Y[0] = {Z[0].im, 0};
    Z[0].im = 0;
    int32_t *zu = &Z[1].re, *zd = &Z[512].re, *yu = &Y[1].re, *yd = &Y[512].re;
    for (int k = 1; k < 256; ++k) {
        // r3/r4 = a = Z[k], r5/r6 = b = Z[512 - k]; p = half(ar + br) in r2,
        // s = half(br - ar) in r5, q = half(ai - bi) in r3, r = half(ai + bi)
        // in r4.
        __asm__ volatile(
            "ldmia %[zu], {r3, r4}\n\t"
            "ldmdb %[zd], {r5, r6}\n\t"
            "add r2, r3, r5\n\t"
            "add r2, r2, r2, lsr #31\n\t"
            "asr r2, r2, #1\n\t"
            "sub r5, r5, r3\n\t"
            "add r5, r5, r5, lsr #31\n\t"
            "asr r5, r5, #1\n\t"
            "sub r3, r4, r6\n\t"
            "add r3, r3, r3, lsr #31\n\t"
            "asr r3, r3, #1\n\t"
            "add r4, r4, r6\n\t"
            "add r4, r4, r4, lsr #31\n\t"
            "asr r4, r4, #1\n\t"
            "stmia %[zu]!, {r2, r3}\n\t"
            "rsb r3, r3, #0\n\t"
            "stmdb %[zd]!, {r2, r3}\n\t"
            "stmia %[yu]!, {r4, r5}\n\t"
            "rsb r5, r5, #0\n\t"
            "stmdb %[yd]!, {r4, r5}"
            : [zu] "+r"(zu), [zd] "+r"(zd), [yu] "+r"(yu), [yd] "+r"(yd)
            :
            : "r2", "r3", "r4", "r5", "r6", "memory");
    }
    Y[256] = {Z[256].im, 0};
    Z[256].im = 0;
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
