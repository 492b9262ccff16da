@ biquad_armv5e.S - the biquad section of biquad_sh2sh on ARMv5TE, for the
@ fast form of the three-channel high-pass (biquad_armv5e.cpp): the whole
@ section in registers, the 64-bit accumulator as five SMLAL onto the
@ previous sample's low word with a zero high word (the residue enters
@ zero-extended). The output (acc >> 36) is stored as it is and its range
@ gathered: a run with an output outside 16 bits is saturated afterwards in
@ a pass of its own. The same arithmetic as the portable section, bit for
@ bit.
@
@ void az_biquad_run_armv5e(int32_t *samples, int32_t n, const AzBiquadCoef *coef,
@                           AzBiquadState *state)        n >= 1
@ r0 sample pointer, r1 end, r2-r6 b0 b1 b2 fb1 fb2, r7-r10 the memory
@ x1 x2 y1 y2, r11/r12 accumulator (low word = residue; the high word
@ becomes the output), lr the outputs' range. Four samples per turn: each
@ writes the new x1 over the old x2 and the new y1 over the old y2 once
@ their products are taken, so the memory registers trade roles instead of
@ moving.

@ One sample with x1, x2, y1, y2 in the given registers; afterwards x1 is
@ in \x2 and x2 in \x1, y1 in \y2 and y2 in \y1. The input is loaded and
@ shifted between the products, which keeps them apart.
        .macro  SAMPLE x1, x2, y1, y2
        mov     r12, #0
        smlal   r11, r12, r4, \x2       @ residue + b2 x2
        ldr     \x2, [r0]
        smlal   r11, r12, r6, \y2       @ + fb2 y2
        mov     \x2, \x2, lsl #6        @ X0 = v << 6 (the new x1)
        smlal   r11, r12, r3, \x1       @ + b1 x1
        smlal   r11, r12, r5, \y1       @ + fb1 y1
        smlal   r11, r12, r2, \x2       @ + b0 X0
        mov     \y2, r12, lsl #2        @ the new y1 = hi << 2 (unsaturated)
        mov     r12, r12, asr #4        @ out = hi >> 4
        str     r12, [r0], #4
        add     r12, r12, #0x8000       @ below 2^16 unsigned when out is 16-bit
        orr     lr, lr, r12
        .endm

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
        push    {r0, r3}                @ the first sample, the memory
        ldmia   r3, {r7-r11}            @ x1 x2 y1 y2 residue
        ldmia   r2, {r2-r6}             @ b0 b1 b2 fb1 fb2
        mov     lr, #0
        tst     r1, #1
        add     r1, r0, r1, lsl #2
        beq     1f                      @ an odd count: one sample first
        SAMPLE  r7, r8, r9, r10
        mov     r12, r7                 @ back to x1 = r7, y1 = r9
        mov     r7, r8
        mov     r8, r12
        mov     r12, r9
        mov     r9, r10
        mov     r10, r12
1:      sub     r12, r1, r0
        tst     r12, #8                 @ an odd number of pairs: one pair first
        beq     2f
        SAMPLE  r7, r8, r9, r10         @ leaves x1 in r8, y1 in r10
        SAMPLE  r8, r7, r10, r9         @ and back in r7, r9
2:      cmp     r0, r1
        beq     3f
4:      SAMPLE  r7, r8, r9, r10
        SAMPLE  r8, r7, r10, r9
        SAMPLE  r7, r8, r9, r10
        SAMPLE  r8, r7, r10, r9
        cmp     r0, r1
        bne     4b
3:      pop     {r0, r3}
        stmia   r3, {r7-r11}
        movs    lr, lr, lsr #16
        popeq   {r4-r11, pc}
5:      ldr     r2, [r0]                @ an output left 16 bits: saturate the run
        mov     r3, r2, asr #15
        teq     r3, r2, asr #31         @ 16-bit when bits 31..15 agree
        movne   r2, r2, asr #31         @ 0 or -1
        eorne   r2, r2, #0x7F00
        eorne   r2, r2, #0xFF           @ 32767 or -32768
        str     r2, [r0], #4
        cmp     r0, r1
        bne     5b
        pop     {r4-r11, pc}
        .size   az_biquad_run_armv5e, . - az_biquad_run_armv5e

        .section .note.GNU-stack, "", %progbits
