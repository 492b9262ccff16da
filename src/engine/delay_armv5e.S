@ delay_armv5e.S - the two passes of the chain's delay, centre
@ subtraction and 16-bit conversion on ARMv5TE (delay_armv5e.cpp),
@ four words per turn by LDM/STM, the rest one by one:
@
@ void az_swap_words_armv5e(int32_t *a, int32_t *b, int32_t n)
@   exchanges a[i] and b[i] for i < n (nothing for n <= 0).
@ void az_sub_centre16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
@                             int32_t n)
@   left[i] = (left[i] - c) >> 16, right[i] = (right[i] - c) >> 16 (the
@   differences wrap), cntr[i] = c >> 16 with c = centre[i], i < n.
@ The arrays do not overlap.

        .syntax unified
        .arch   armv5te
        .arm
        .text

        .global az_swap_words_armv5e
        .hidden az_swap_words_armv5e
        .type   az_swap_words_armv5e, %function
        .align  2
az_swap_words_armv5e:
        push    {r4-r11, lr}
        subs    r2, r2, #4
        blt     2f
1:      ldmia   r0, {r4-r7}
        ldmia   r1, {r8-r11}
        stmia   r0!, {r8-r11}
        stmia   r1!, {r4-r7}
        subs    r2, r2, #4
        bge     1b
2:      adds    r2, r2, #4
        ble     4f
3:      ldr     r4, [r0]
        ldr     r5, [r1]
        str     r5, [r0], #4
        str     r4, [r1], #4
        subs    r2, r2, #1
        bne     3b
4:      pop     {r4-r11, pc}
        .size   az_swap_words_armv5e, . - az_swap_words_armv5e

@ r0 left, r1 right, r2 cntr, r3 centre, r12 words left, r4-r7 centre
@ words, r8-r11 channel words.
        .global az_sub_centre16_armv5e
        .hidden az_sub_centre16_armv5e
        .type   az_sub_centre16_armv5e, %function
        .align  2
az_sub_centre16_armv5e:
        push    {r4-r11, lr}
        ldr     r12, [sp, #36]          @ n
        subs    r12, r12, #4
        blt     2f
1:      ldmia   r3!, {r4-r7}
        ldmia   r0, {r8-r11}
        sub     r8, r8, r4
        sub     r9, r9, r5
        sub     r10, r10, r6
        sub     r11, r11, r7
        .irp    w, r8, r9, r10, r11
        mov     \w, \w, asr #16
        .endr
        stmia   r0!, {r8-r11}
        ldmia   r1, {r8-r11}
        sub     r8, r8, r4
        sub     r9, r9, r5
        sub     r10, r10, r6
        sub     r11, r11, r7
        .irp    w, r8, r9, r10, r11, r4, r5, r6, r7
        mov     \w, \w, asr #16
        .endr
        stmia   r1!, {r8-r11}
        stmia   r2!, {r4-r7}
        subs    r12, r12, #4
        bge     1b
2:      adds    r12, r12, #4
        ble     4f
3:      ldr     r4, [r3], #4
        ldr     r8, [r0]
        ldr     r9, [r1]
        sub     r8, r8, r4
        sub     r9, r9, r4
        mov     r8, r8, asr #16
        mov     r9, r9, asr #16
        mov     r4, r4, asr #16
        str     r8, [r0], #4
        str     r9, [r1], #4
        str     r4, [r2], #4
        subs    r12, r12, #1
        bne     3b
4:      pop     {r4-r11, pc}
        .size   az_sub_centre16_armv5e, . - az_sub_centre16_armv5e

        .section .note.GNU-stack, "", %progbits
