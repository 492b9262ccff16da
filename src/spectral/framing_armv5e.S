@ framing_armv5e.S - the analysis windowing of az_fill_cpxbuf and the
@ single-output overlap-add of az_overlabadd on ARMv5TE. Windowing:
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

@ The single-output overlap-add of az_overlabadd on ARMv5TE: for i < 256,
@ out[i] = hist[i] + ((w[i] spectrum[i].re) >> 31) and then hist[i] =
@ (w[256 + i] spectrum[256 + i].re) >> 31, each shift's low word
@ (hi << 1) | (lo >> 31) of the SMULL product; the sum wraps. Two samples
@ per turn; the second window half and the second half of the frame are
@ reached by offsets (1024 and 2048 bytes) from the same pointers.
@
@ void az_ola_run_armv5e(int32_t *out, int32_t *hist, const ComplexQ31 *spectrum,
@                        const int32_t *win)                       256 samples
@ r0 out, r1 hist, r2 spectrum, r3 win, r4-r11 and r12/lr working words; the
@ end of out is kept on the stack.
        .global az_ola_run_armv5e
        .hidden az_ola_run_armv5e
        .type   az_ola_run_armv5e, %function
        .align  2
az_ola_run_armv5e:
        push    {r4-r11, lr}
        add     r4, r0, #(256 * 4)
        push    {r4}
1:      ldr     r4, [r3, #1024]         @ w[256 + i], w[256 + i + 1]
        ldr     r5, [r3, #1028]
        ldr     r6, [r2, #2048]         @ spectrum[256 + i].re, spectrum[256 + i + 1].re
        ldr     r7, [r2, #2056]
        smull   r8, r9, r4, r6
        smull   r10, r11, r5, r7
        ldmia   r3!, {r4, r5}           @ w[i], w[i + 1]
        ldr     r6, [r2], #8            @ spectrum[i].re
        ldr     r7, [r2], #8            @ spectrum[i + 1].re
        mov     r9, r9, lsl #1
        orr     r9, r9, r8, lsr #31     @ the new hist[i]
        mov     r11, r11, lsl #1
        orr     r11, r11, r10, lsr #31  @ the new hist[i + 1]
        smull   r8, r12, r4, r6
        smull   r10, lr, r5, r7
        ldmia   r1, {r4, r5}            @ hist[i], hist[i + 1]
        stmia   r1!, {r9, r11}
        mov     r12, r12, lsl #1
        orr     r12, r12, r8, lsr #31
        mov     lr, lr, lsl #1
        orr     lr, lr, r10, lsr #31
        add     r12, r12, r4
        add     lr, lr, r5
        stmia   r0!, {r12, lr}
        ldr     r4, [sp]
        cmp     r0, r4
        bne     1b
        pop     {r4}
        pop     {r4-r11, pc}
        .size   az_ola_run_armv5e, . - az_ola_run_armv5e

        .section .note.GNU-stack, "", %progbits
