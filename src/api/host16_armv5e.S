@ host16_armv5e.S - the processing call's 16-bit conversions on ARMv5TE,
@ four frames per turn by LDM/STM on word-aligned host buffers
@ (host16_armv5e.cpp gives the rest to the portable loops). A frame is
@ one little-endian word w = left | right << 16.
@
@ void az_from_host16_armv5e(const int16_t *src, int32_t *left, int32_t *right, int32_t n)
@   left[i] = w << 16, right[i] = w & 0xFFFF0000, n a multiple of 4.
@ void az_to_host16_armv5e(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n)
@   w = (left[i] & 0xFFFF) | right[i] << 16, n a multiple of 4.
@ r0-r2 the buffers, r3 frames left, r12 the mask 0xFFFF0000, r4-r11 working words.

        .syntax unified
        .arch   armv5te
        .arm
        .text

        .global az_from_host16_armv5e
        .hidden az_from_host16_armv5e
        .type   az_from_host16_armv5e, %function
        .align  2
az_from_host16_armv5e:
        cmp     r3, #0
        bxle    lr
        push    {r4-r11, lr}
        mov     r12, #0xFF000000
        orr     r12, r12, #0x00FF0000
1:      ldmia   r0!, {r4-r7}            @ four frames
        mov     r8, r4, lsl #16
        mov     r9, r5, lsl #16
        mov     r10, r6, lsl #16
        mov     r11, r7, lsl #16
        stmia   r1!, {r8-r11}
        and     r4, r4, r12
        and     r5, r5, r12
        and     r6, r6, r12
        and     r7, r7, r12
        stmia   r2!, {r4-r7}
        subs    r3, r3, #4
        bgt     1b
        pop     {r4-r11, pc}
        .size   az_from_host16_armv5e, . - az_from_host16_armv5e

        .global az_to_host16_armv5e
        .hidden az_to_host16_armv5e
        .type   az_to_host16_armv5e, %function
        .align  2
az_to_host16_armv5e:
        cmp     r3, #0
        bxle    lr
        push    {r4-r11, lr}
        mov     r12, #0xFF000000
        orr     r12, r12, #0x00FF0000
1:      ldmia   r0!, {r4-r7}            @ left
        ldmia   r1!, {r8-r11}           @ right
        bic     r4, r4, r12
        bic     r5, r5, r12
        bic     r6, r6, r12
        bic     r7, r7, r12
        orr     r4, r4, r8, lsl #16
        orr     r5, r5, r9, lsl #16
        orr     r6, r6, r10, lsl #16
        orr     r7, r7, r11, lsl #16
        stmia   r2!, {r4-r7}
        subs    r3, r3, #4
        bgt     1b
        pop     {r4-r11, pc}
        .size   az_to_host16_armv5e, . - az_to_host16_armv5e

        .section .note.GNU-stack, "", %progbits
