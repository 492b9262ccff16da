@ headroom_armv5e.S - the chain's in-place word shifts on ARMv5TE, eight
@ words per turn by LDM/STM, the rest one by one (headroom_armv5e.cpp):
@
@ void az_shift_asr_armv5e(int32_t *x, int32_t n, int s)      x[i] >> s, arithmetic
@ void az_shift_lsl_armv5e(int32_t *x, int32_t n, int s)      x[i] << s, bits above bit 31 lost
@ for i < n (nothing for n <= 0), shifts 0..31: the register-specified
@ shifts of ARM equal the portable helpers shl32 and asr32 there.
@ r0 x, r1 words left, r2 the shift, r4-r11 working words.

        .syntax unified
        .arch   armv5te
        .arm
        .text

        .macro  SHIFT_RUN name, op1, s1, op2=, s2=
        .global \name
        .hidden \name
        .type   \name, %function
        .align  2
\name:
        push    {r4-r11, lr}
        subs    r1, r1, #8
        blt     2f
1:      ldmia   r0, {r4-r11}
        .irp    w, r4, r5, r6, r7, r8, r9, r10, r11
        mov     \w, \w, \op1 \s1
        .ifnb   \op2
        mov     \w, \w, \op2 \s2
        .endif
        .endr
        stmia   r0!, {r4-r11}
        subs    r1, r1, #8
        bge     1b
2:      adds    r1, r1, #8
        ble     4f
3:      ldr     r4, [r0]
        mov     r4, r4, \op1 \s1
        .ifnb   \op2
        mov     r4, r4, \op2 \s2
        .endif
        str     r4, [r0], #4
        subs    r1, r1, #1
        bne     3b
4:      pop     {r4-r11, pc}
        .size   \name, . - \name
        .endm

        SHIFT_RUN az_shift_asr_armv5e, asr, r2
        SHIFT_RUN az_shift_lsl_armv5e, lsl, r2
@ The chain's own counts as immediates (a register-specified shift takes
@ two cycles on the ARM9E, an immediate one): the headroom >> 3, the
@ compensation << 3, the return to 32-bit words << 16 and the output pass
@ (x << 3) >> 16, each void name(int32_t *x, int32_t n).
        SHIFT_RUN az_shift_asr3_armv5e, asr, #3
        SHIFT_RUN az_shift_lsl3_armv5e, lsl, #3
        SHIFT_RUN az_shift_lsl16_armv5e, lsl, #16
        SHIFT_RUN az_shift_out_armv5e, lsl, #3, asr, #16

        .section .note.GNU-stack, "", %progbits
