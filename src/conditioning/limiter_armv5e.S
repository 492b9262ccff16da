@ limiter_armv5e.S - the overlap-add passes of limit_block_fused on ARMv5TE
@ for a block whose two frames both stay unscaled (the common case; a
@ scaled frame takes the C passes). Per channel and j < h:
@   first half:  out[j] = ola[j], ola[j] = (x[j] w[h + j]) >> 15 + (x[j] w[j]) >> 15
@   second half: out[h + j] = ola[h + j] + (tail[j] w[j]) >> 15,
@                ola[h + j] = (x[h + j] w[h + j]) >> 15, tail[j] = x[h + j]
@ each product a 32 x 16-bit SMULL, its shift's low word
@ (lo >> 15) | (hi << 17); sums wrap. Two samples per turn, h even.
@
@ void az_limit_overlap_armv5e(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail,
@                              int32_t h)
@ r0 w[j], r12 w[h + j], r1 x, r2 ola, r3 tail, lr end of the run,
@ r4-r11 working words.

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ \out = (\a \b) >> 15, low word, via r10/r11.
        .macro  Q15 out, a, b
        smull   r10, r11, \a, \b
        mov     r10, r10, lsr #15
        orr     \out, r10, r11, lsl #17
        .endm

        .global az_limit_overlap_armv5e
        .hidden az_limit_overlap_armv5e
        .type   az_limit_overlap_armv5e, %function
        .align  2
az_limit_overlap_armv5e:
        push    {r4-r11, lr}
        ldr     r4, [sp, #36]           @ h
        add     r5, r3, r4, lsl #2      @ end of the tail
        add     r12, r0, r4, lsl #1     @ w + h
        add     lr, r1, r4, lsl #2      @ end of the first half of x
        push    {r0, r5, r12}           @ for the second pass
1:      ldmia   r1, {r4, r5}            @ x[j], x[j + 1]
        ldmia   r2, {r6, r7}            @ ola[j], ola[j + 1]
        stmia   r1!, {r6, r7}           @ the output
        ldrsh   r8, [r12], #2           @ w[h + j]
        ldrsh   r9, [r0], #2            @ w[j]
        Q15     r6, r4, r8
        Q15     r7, r4, r9
        add     r4, r6, r7
        ldrsh   r8, [r12], #2
        ldrsh   r9, [r0], #2
        Q15     r6, r5, r8
        Q15     r7, r5, r9
        add     r5, r6, r7
        stmia   r2!, {r4, r5}           @ the next call's ola[j], ola[j + 1]
        cmp     r1, lr
        bne     1b
        pop     {r0, r5, r12}           @ w, end of the tail, w + h
        mov     lr, r5
2:      ldmia   r1, {r4, r5}            @ x[h + j], x[h + j + 1]
        ldmia   r3, {r6, r7}            @ tail[j], tail[j + 1]
        stmia   r3!, {r4, r5}           @ the next tail
        ldrsh   r8, [r0], #2            @ w[j]
        ldrsh   r9, [r0], #2
        Q15     r6, r6, r8
        Q15     r7, r7, r9
        ldmia   r2, {r8, r9}            @ ola[h + j], ola[h + j + 1]
        add     r6, r6, r8
        add     r7, r7, r9
        stmia   r1!, {r6, r7}           @ the output
        ldrsh   r8, [r12], #2           @ w[h + j]
        ldrsh   r9, [r12], #2
        Q15     r4, r4, r8
        Q15     r5, r5, r9
        stmia   r2!, {r4, r5}           @ the next call's ola[h + j]
        cmp     r3, lr
        bne     2b
        pop     {r4-r11, pc}
        .size   az_limit_overlap_armv5e, . - az_limit_overlap_armv5e

        .section .note.GNU-stack, "", %progbits
