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
@ r0 sample pointer, r1 the pending output, r2-r6 b0 b1 b2 fb1 fb2, r7-r10
@ the memory x1 x2 y1 y2, r11/r12 accumulator (low word = residue), lr the
@ outputs' range; the last sample's address on the stack. Eight samples
@ per turn: each writes the new x1 over the old x2 and the new y1 over the old
@ y2 once their products are taken, so the memory registers trade roles
@ instead of moving.

@ One sample with x1, x2, y1, y2 in the given registers; afterwards x1 is
@ in \x2 and x2 in \x1, y1 in \y2 and y2 in \y1, and the sample's output
@ in r1, stored by the next sample (or after the run) at r0, which points
@ at it. The previous output's store and range fill the gaps between the
@ products (each SMLAL's result is read by the next product but one), as
@ do the input's load and shift; the run's first sample has no previous
@ output.
        .macro  SAMPLE x1, x2, y1, y2, first=0
        mov     r12, #0
        smlal   r11, r12, r4, \x2       @ residue + b2 x2
        .if     \first == 0
        str     r1, [r0], #4            @ the previous output
        .endif
        smlal   r11, r12, r6, \y2       @ + fb2 y2
        ldr     \x2, [r0]
        smlal   r11, r12, r3, \x1       @ + b1 x1
        .if     \first == 0
        add     r1, r1, #0x8000         @ below 2^16 unsigned when it is 16-bit
        .endif
        smlal   r11, r12, r5, \y1       @ + fb1 y1
        mov     \x2, \x2, lsl #6        @ X0 = v << 6 (the new x1)
        smlal   r11, r12, r2, \x2       @ + b0 X0
        .if     \first == 0
        orr     lr, lr, r1
        .endif
        mov     \y2, r12, lsl #2        @ the new y1 = hi << 2 (unsaturated)
        mov     r1, r12, asr #4         @ out = hi >> 4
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
        sub     r12, r1, #1
        add     r4, r0, r12, lsl #2
        push    {r0, r3, r4}            @ the first sample, the memory, the last sample
        ldmia   r3, {r7-r11}            @ x1 x2 y1 y2 residue
        ldmia   r2, {r2-r6}             @ b0 b1 b2 fb1 fb2
        mov     lr, #0
        SAMPLE  r7, r8, r9, r10, 1
        ldr     r12, [sp, #8]
        sub     r12, r12, r0            @ 4 x the samples left
        tst     r12, #4
        beq     1f
        SAMPLE  r8, r7, r10, r9         @ an odd count left: one sample, x1 back in r7
        b       2f
1:      mov     r12, r7                 @ or back to x1 = r7, y1 = r9 by moves
        mov     r7, r8
        mov     r8, r12
        mov     r12, r9
        mov     r9, r10
        mov     r10, r12
2:      ldr     r12, [sp, #8]
        sub     r12, r12, r0
        tst     r12, #8                 @ an odd number of pairs: one pair first
        beq     3f
        SAMPLE  r7, r8, r9, r10         @ leaves x1 in r8, y1 in r10
        SAMPLE  r8, r7, r10, r9         @ and back in r7, r9
3:      ldr     r12, [sp, #8]
        sub     r12, r12, r0
        tst     r12, #16                @ an odd number of fours: four first
        beq     7f
        .rept   2
        SAMPLE  r7, r8, r9, r10
        SAMPLE  r8, r7, r10, r9
        .endr
7:      ldr     r12, [sp, #8]
        cmp     r0, r12
        beq     5f
4:      .rept   4
        SAMPLE  r7, r8, r9, r10
        SAMPLE  r8, r7, r10, r9
        .endr
        ldr     r12, [sp, #8]
        cmp     r0, r12
        bne     4b
5:      str     r1, [r0], #4            @ the last output
        add     r1, r1, #0x8000
        orr     lr, lr, r1
        mov     r1, r0                  @ the end
        pop     {r0, r3, r4}
        stmia   r3, {r7-r11}
        movs    lr, lr, lsr #16
        popeq   {r4-r11, pc}
6:      ldr     r2, [r0]                @ an output left 16 bits: saturate the run
        mov     r3, r2, asr #15
        teq     r3, r2, asr #31         @ 16-bit when bits 31..15 agree
        movne   r2, r2, asr #31         @ 0 or -1
        eorne   r2, r2, #0x7F00
        eorne   r2, r2, #0xFF           @ 32767 or -32768
        str     r2, [r0], #4
        cmp     r0, r1
        bne     6b
        pop     {r4-r11, pc}
        .size   az_biquad_run_armv5e, . - az_biquad_run_armv5e

        .section .note.GNU-stack, "", %progbits
