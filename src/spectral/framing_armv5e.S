@ framing_armv5e.S - the analysis windowing of az_fill_cpxbuf on ARMv5TE:
@ dst[i] = ((left[i] w[i]) >> 37, (right[i] w[i]) >> 37), each the high
@ word of the SMULL product shifted right by 5 (its low 32 bits are the
@ low 32 bits of the 64-bit shift). Two elements per turn: one LDM from
@ each input, four SMULL, one STM of both elements.
@
@ void az_fill_run_armv5e(const int32_t *left, const int32_t *right, ComplexQ31 *dst,
@                         const int32_t *win)                    256 elements
@ r0-r3 the four pointers, r4/r5 left, r6/r7 right, r8/r9 window, r10-r12
@ and lr the four results (each SMULL drops its low word into a register
@ that is free at that point); the end of dst is kept on the stack.

        .syntax unified
        .arch   armv5te
        .arm
        .text
        .global az_fill_run_armv5e
        .hidden az_fill_run_armv5e
        .type   az_fill_run_armv5e, %function
        .align  2
az_fill_run_armv5e:
        push    {r4-r11, lr}
        add     r4, r2, #(256 * 8)
        push    {r4}
1:      ldmia   r0!, {r4, r5}
        ldmia   r1!, {r6, r7}
        ldmia   r3!, {r8, r9}
        smull   r11, r10, r4, r8        @ left[i] w[i]
        smull   r12, r11, r6, r8        @ right[i] w[i]
        smull   lr, r12, r5, r9         @ left[i + 1] w[i + 1]
        smull   r4, lr, r7, r9          @ right[i + 1] w[i + 1]
        asr     r10, r10, #5
        asr     r11, r11, #5
        asr     r12, r12, #5
        asr     lr, lr, #5
        stmia   r2!, {r10, r11, r12, lr}
        ldr     r4, [sp]
        cmp     r2, r4
        bne     1b
        pop     {r4}
        pop     {r4-r11, pc}
        .size   az_fill_run_armv5e, . - az_fill_run_armv5e

        .section .note.GNU-stack, "", %progbits
