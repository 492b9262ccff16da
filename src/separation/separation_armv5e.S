@ separation_armv5e.S - the two per-bin loops of the direct/ambient
@ separation on ARMv5TE, one band per call (separation_armv5e.cpp):
@
@ void az_sep_band_sums_armv5e(const ComplexQ31 *left, const ComplexQ31 *right, int32_t n,
@                              int32_t sums[4])
@   sums = {SL.re, SL.im, SR.re, SR.im}, the 32-bit wrapping sums of the n
@   bins at left and right (all zero for n <= 0). Two bins per turn.
@
@ void az_sep_centre_bins_armv5e(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right,
@                                int32_t n, int32_t gain, int32_t scale)
@   per bin and part: t = (l gain + r gain) >> 32, the high word of the
@   64-bit sum (SMULL, SMLAL), then out = (t scale) >> 31, its low word
@   (lo >> 31) | (hi << 1). Nothing for n <= 0.

        .syntax unified
        .arch   armv5te
        .arm
        .text

        .global az_sep_band_sums_armv5e
        .hidden az_sep_band_sums_armv5e
        .type   az_sep_band_sums_armv5e, %function
        .align  2
az_sep_band_sums_armv5e:
        push    {r4-r9, lr}
        mov     r4, #0
        mov     r5, #0
        mov     r6, #0
        mov     r7, #0
        cmp     r2, #0
        ble     3f                      @ n <= 0
        tst     r2, #1
        beq     1f                      @ n even: pairs only
        ldmia   r0!, {r4, r5}           @ n odd: the first bin alone
        ldmia   r1!, {r6, r7}
1:      movs    r2, r2, asr #1          @ pairs left
        beq     3f
2:      ldmia   r0!, {r8, r9, r12, lr}  @ two bins of left
        add     r4, r4, r8
        add     r5, r5, r9
        add     r4, r4, r12
        add     r5, r5, lr
        ldmia   r1!, {r8, r9, r12, lr}  @ two bins of right
        add     r6, r6, r8
        add     r7, r7, r9
        add     r6, r6, r12
        add     r7, r7, lr
        subs    r2, r2, #1
        bne     2b
3:      stmia   r3, {r4-r7}
        pop     {r4-r9, pc}
        .size   az_sep_band_sums_armv5e, . - az_sep_band_sums_armv5e

@ r0 out, r1 left, r2 right, r3 bins left, r4 gain, r5 scale, r6-r11 work.
        .global az_sep_centre_bins_armv5e
        .hidden az_sep_centre_bins_armv5e
        .type   az_sep_centre_bins_armv5e, %function
        .align  2
az_sep_centre_bins_armv5e:
        cmp     r3, #0
        bxle    lr
        push    {r4-r11, lr}
        ldr     r4, [sp, #36]           @ gain
        ldr     r5, [sp, #40]           @ scale
1:      ldmia   r1!, {r6, r7}           @ l.re, l.im
        ldmia   r2!, {r8, r9}           @ r.re, r.im
        smull   r10, r11, r6, r4
        smlal   r10, r11, r8, r4        @ r11 = t of the real part
        smull   r10, r6, r11, r5
        mov     r10, r10, lsr #31
        orr     r6, r10, r6, lsl #1
        smull   r10, r11, r7, r4
        smlal   r10, r11, r9, r4        @ r11 = t of the imaginary part
        smull   r10, r7, r11, r5
        mov     r10, r10, lsr #31
        orr     r7, r10, r7, lsl #1
        stmia   r0!, {r6, r7}
        subs    r3, r3, #1
        bne     1b
        pop     {r4-r11, pc}
        .size   az_sep_centre_bins_armv5e, . - az_sep_centre_bins_armv5e

        .section .note.GNU-stack, "", %progbits
