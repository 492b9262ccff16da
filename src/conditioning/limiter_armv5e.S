@ limiter_armv5e.S - the frame peaks of limit_block_fused on ARMv5TE, and
@ its overlap-add passes for a block whose two frames both stay unscaled (the common case; a
@ scaled frame takes the C passes). Per channel and j < h:
@   first half:  out[j] = ola[j], ola[j] = (x[j] w[h + j]) >> 15 + (x[j] w[j]) >> 15
@   second half: out[h + j] = ola[h + j] + (tail[j] w[j]) >> 15,
@                ola[h + j] = (x[h + j] w[h + j]) >> 15, tail[j] = x[h + j]
@ sums wrap. Each product is one SMULWB of 2 x by the window word,
@ (2 x w) >> 16 = (x w) >> 15 exactly, which needs |x| < 2^30 so that 2 x
@ is a word: the caller passes only blocks whose frames both stay unscaled
@ under a hold of at least one frame, where the held peak, and with it
@ every x and tail word, is at most 2^28 - 1 in magnitude; (x w) >> 15 is
@ then below 2^44 and its own low word. Two samples per turn, h even.
@
@ void az_limit_overlap_armv5e(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail,
@                              int32_t h)
@ r0 w[j], r12 w[h + j], r1 x, r2 ola, r3 tail, lr end of the run,
@ r4-r9 working words.

        .syntax unified
        .arch   armv5te
        .arm
        .text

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
        mov     r4, r4, lsl #1
        mov     r5, r5, lsl #1
        smulwb  r6, r4, r8
        smulwb  r7, r4, r9
        ldrsh   r8, [r12], #2
        ldrsh   r9, [r0], #2
        add     r4, r6, r7
        smulwb  r6, r5, r8
        smulwb  r7, r5, r9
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
        mov     r6, r6, lsl #1
        mov     r7, r7, lsl #1
        smulwb  r6, r6, r8
        smulwb  r7, r7, r9
        ldmia   r2, {r8, r9}            @ ola[h + j], ola[h + j + 1]
        add     r6, r6, r8
        add     r7, r7, r9
        stmia   r1!, {r6, r7}           @ the output
        ldrsh   r8, [r12], #2           @ w[h + j]
        ldrsh   r9, [r12], #2
        mov     r4, r4, lsl #1
        mov     r5, r5, lsl #1
        smulwb  r4, r4, r8
        smulwb  r5, r5, r9
        stmia   r2!, {r4, r5}           @ the next call's ola[h + j]
        cmp     r3, lr
        bne     2b
        pop     {r4-r11, pc}
        .size   az_limit_overlap_armv5e, . - az_limit_overlap_armv5e

@ int32_t az_limit_peak_armv5e(const int32_t *a, const int32_t *b, int32_t n)   n even, > 0
@ The frame peak of frame_peak over a[0..n-1] and b[0..n-1]: the larger of
@ the largest value and the magnitude of the smallest, both taken with 0
@ (|-2^31| saturated to 2^31 - 1), two values of each array per turn.
        .global az_limit_peak_armv5e
        .hidden az_limit_peak_armv5e
        .type   az_limit_peak_armv5e, %function
        .align  2
az_limit_peak_armv5e:
        push    {r4-r7, lr}
        add     r2, r0, r2, lsl #2
        mov     r12, #0                 @ largest value, from 0
        mov     lr, #0                  @ smallest value, from 0
1:      ldmia   r0!, {r4, r5}
        ldmia   r1!, {r6, r7}
        cmp     r4, r12
        movgt   r12, r4
        cmp     r4, lr
        movlt   lr, r4
        cmp     r5, r12
        movgt   r12, r5
        cmp     r5, lr
        movlt   lr, r5
        cmp     r6, r12
        movgt   r12, r6
        cmp     r6, lr
        movlt   lr, r6
        cmp     r7, r12
        movgt   r12, r7
        cmp     r7, lr
        movlt   lr, r7
        cmp     r0, r2
        bne     1b
        rsbs    r0, lr, #0              @ |smallest|, overflowing only for -2^31
        mvnvs   r0, #0x80000000         @ which counts as 2^31 - 1
        cmp     r0, r12
        movlt   r0, r12
        pop     {r4-r7, pc}
        .size   az_limit_peak_armv5e, . - az_limit_peak_armv5e

        .section .note.GNU-stack, "", %progbits
