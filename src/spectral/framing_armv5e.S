@ framing_armv5e.S - the analysis windowing of az_fill_cpxbuf and the
@ single-output overlap-add of az_overlabadd on ARMv5TE. Windowing:
@ dst[i] = ((left[i] w[i]) >> 37, (right[i] w[i]) >> 37), each the high
@ word of the SMULL product shifted right by 5 (its low 32 bits are the
@ low 32 bits of the 64-bit shift). Two elements per step, two steps per
@ turn: one LDM from each input, four SMULL, one STM of both elements.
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
1:      .rept   2                       @ four elements per turn
        ldmia   r0!, {r4, r5}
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
        .endr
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
@ per step, two steps per turn; the second window half and the second half
@ of the frame are reached by offsets (1024 and 2048 bytes) from the same
@ pointers.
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
1:      .rept   2                       @ four samples per turn
        ldr     r4, [r3, #1024]         @ w[256 + i], w[256 + i + 1]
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
        .endr
        ldr     r4, [sp]
        cmp     r0, r4
        bne     1b
        pop     {r4}
        pop     {r4-r11, pc}
        .size   az_ola_run_armv5e, . - az_ola_run_armv5e

@ The completion of one spectrum of az_get_cpx_conj on ARMv5TE: bins 0..256
@ >> 3 (arithmetic) in place, bins 257..511 the conjugates of the shifted
@ bins 255..1 (wrapping negation). Each bin k = 1..255 is shifted once and
@ written both up at k and, conjugated, down at 512 - k (bin 512 - k
@ depends only on bin k, so the order of the writes does not matter).
@ Bins 1..252 four per turn: one LDM of eight words, the eight shifts, one
@ STM up, four STMDB of one bin each down from bin 511; bins 253, 254 a
@ pair, bins 255, 256 (and 257) last.
@
@ void az_complete_armv5e(ComplexQ31 *s)                       512 bins
@ r0 up, r1 down, r12 turns left, r2-r9 working words.
        .global az_complete_armv5e
        .hidden az_complete_armv5e
        .type   az_complete_armv5e, %function
        .align  2
az_complete_armv5e:
        push    {r4-r9}
        ldmia   r0, {r2, r3}            @ bin 0
        add     r1, r0, #(512 * 8)      @ the end of bin 511
        asr     r2, r2, #3
        asr     r3, r3, #3
        stmia   r0!, {r2, r3}
        mov     r12, #63
1:      ldmia   r0, {r2-r9}
        .irp    w, r2, r3, r4, r5, r6, r7, r8, r9
        asr     \w, \w, #3
        .endr
        stmia   r0!, {r2-r9}
        rsb     r3, r3, #0
        rsb     r5, r5, #0
        rsb     r7, r7, #0
        rsb     r9, r9, #0
        stmdb   r1!, {r2, r3}
        stmdb   r1!, {r4, r5}
        stmdb   r1!, {r6, r7}
        stmdb   r1!, {r8, r9}
        subs    r12, r12, #1
        bne     1b
        ldmia   r0, {r2-r9}             @ bins 253 .. 256
        .irp    w, r2, r3, r4, r5, r6, r7, r8, r9
        asr     \w, \w, #3
        .endr
        stmia   r0, {r2-r9}
        rsb     r3, r3, #0
        rsb     r5, r5, #0
        rsb     r7, r7, #0
        stmdb   r1!, {r2, r3}           @ bin 259
        stmdb   r1!, {r4, r5}           @ bin 258
        stmdb   r1!, {r6, r7}           @ bin 257
        pop     {r4-r9}
        bx      lr
        .size   az_complete_armv5e, . - az_complete_armv5e

        .section .note.GNU-stack, "", %progbits
