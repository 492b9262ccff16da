@ delay_armv5e.S - the chain's delay, centre subtraction and 16-bit
@ conversion on ARMv5TE in one pass over a run of the rings
@ (delay_armv5e.cpp), four samples per turn by LDM/STM. The arrays do not
@ overlap.

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ void az_delay_sub16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
@                            int32_t *ring_l, int32_t *ring_r, int32_t n)
@   both passes in one, for a run of ring entries that does not wrap: per
@   i < n and channel, d = ring[i], ring[i] = x[i], x[i] = (d - c) >> 16,
@   and cntr[i] = c >> 16, c = centre[i]. Four samples per turn: per
@   channel the delayed words (LDM), the channel's (LDM) stored into the
@   ring, the centre's loaded into the freed registers; the rest one by one.
@ r0-r5 the six arrays, r6-r9 the delayed words and differences, r10-r12
@ and lr the channel's words, then the centre's; the end of the turns on
@ the stack.
        .global az_delay_sub16_armv5e
        .hidden az_delay_sub16_armv5e
        .type   az_delay_sub16_armv5e, %function
        .align  2
az_delay_sub16_armv5e:
        push    {r4-r11, lr}
        ldr     r4, [sp, #36]           @ ring_l
        ldr     r5, [sp, #40]           @ ring_r
        ldr     r12, [sp, #44]          @ n
        cmp     r12, #0
        ble     4f
        bic     r6, r12, #3
        add     r6, r0, r6, lsl #2      @ the end of the turns
        and     r12, r12, #3
        push    {r6, r12}
        cmp     r0, r6
        beq     2f
1:      ldmia   r4, {r6-r9}             @ delayed left
        ldmia   r0, {r10-r12, lr}
        stmia   r4!, {r10-r12, lr}
        ldmia   r3, {r10-r12, lr}       @ centre
        sub     r6, r6, r10
        sub     r7, r7, r11
        sub     r8, r8, r12
        sub     r9, r9, lr
        .irp    w, r6, r7, r8, r9
        mov     \w, \w, asr #16
        .endr
        stmia   r0!, {r6-r9}
        ldmia   r5, {r6-r9}             @ delayed right
        ldmia   r1, {r10-r12, lr}
        stmia   r5!, {r10-r12, lr}
        ldmia   r3!, {r10-r12, lr}      @ centre
        sub     r6, r6, r10
        sub     r7, r7, r11
        sub     r8, r8, r12
        sub     r9, r9, lr
        .irp    w, r6, r7, r8, r9, r10, r11, r12, lr
        mov     \w, \w, asr #16
        .endr
        stmia   r1!, {r6-r9}
        stmia   r2!, {r10-r12, lr}
        ldr     r6, [sp]
        cmp     r0, r6
        bne     1b
2:      pop     {r6, r12}
        cmp     r12, #0
        beq     4f
3:      ldr     r6, [r4]                @ one sample
        ldr     r7, [r0]
        ldr     r8, [r3], #4
        str     r7, [r4], #4
        sub     r6, r6, r8
        mov     r6, r6, asr #16
        str     r6, [r0], #4
        ldr     r6, [r5]
        ldr     r7, [r1]
        str     r7, [r5], #4
        sub     r6, r6, r8
        mov     r6, r6, asr #16
        str     r6, [r1], #4
        mov     r8, r8, asr #16
        str     r8, [r2], #4
        subs    r12, r12, #1
        bne     3b
4:      pop     {r4-r11, pc}
        .size   az_delay_sub16_armv5e, . - az_delay_sub16_armv5e

        .section .note.GNU-stack, "", %progbits
