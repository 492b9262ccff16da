@ biquad_armv5e.S - the biquad section of biquad_sh2sh on ARMv5TE, for the
@ fast form of the three-channel high-pass (biquad_armv5e.cpp): the whole
@ section in registers, the 64-bit accumulator as five SMLAL onto the
@ previous sample's low word with a zero high word (the residue enters
@ zero-extended), the output (acc >> 36) saturated to 16 bits off the
@ common path. The same arithmetic as the portable section, bit for bit.
@
@ void az_biquad_run_armv5e(int32_t *samples, int32_t n, const AzBiquadCoef *coef,
@                           AzBiquadState *state)        n >= 1
@ r0 sample pointer, r1 end, r2-r6 b0 b1 b2 fb1 fb2, r7-r10 x1 x2 y1 y2,
@ r11/r12 accumulator (low word = residue), lr input and output word.

        .syntax unified
        .arch   armv5te
        .arm
        .text
        .global az_biquad_run_armv5e
        .hidden az_biquad_run_armv5e
        .type   az_biquad_run_armv5e, %function
        .align  2
az_biquad_run_armv5e:
        push    {r4-r11, lr}
        push    {r3}
        ldmia   r3, {r7-r11}            @ x1 x2 y1 y2 residue
        ldmia   r2, {r2-r6}             @ b0 b1 b2 fb1 fb2
        add     r1, r0, r1, lsl #2
1:      ldr     lr, [r0]
        mov     lr, lr, lsl #6          @ X0 = v << 6
        mov     r12, #0
        smlal   r11, r12, r2, lr        @ residue + b0 X0
        smlal   r11, r12, r3, r7        @ + b1 x1
        smlal   r11, r12, r4, r8        @ + b2 x2
        smlal   r11, r12, r5, r9        @ + fb1 y1
        smlal   r11, r12, r6, r10       @ + fb2 y2
        mov     r8, r7                  @ x2 = x1
        mov     r7, lr                  @ x1 = X0
        mov     r10, r9                 @ y2 = y1
        mov     r9, r12, lsl #2         @ y1 = hi << 2 (unsaturated)
        mov     lr, r12, asr #4         @ out = hi >> 4
        mov     r12, lr, asr #15
        teq     r12, lr, asr #31        @ 16-bit when bits 31..15 agree
        bne     3f
2:      str     lr, [r0], #4
        cmp     r0, r1
        bne     1b
        pop     {r3}
        stmia   r3, {r7-r11}
        pop     {r4-r11, pc}
3:      mov     lr, lr, asr #31         @ 0 or -1
        eor     lr, lr, #0x7F00
        eor     lr, lr, #0xFF           @ 32767 or -32768
        b       2b
        .size   az_biquad_run_armv5e, . - az_biquad_run_armv5e

        .section .note.GNU-stack, "", %progbits
