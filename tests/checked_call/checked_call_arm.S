@ checked_call_arm.S - the checked-call trampoline for 32-bit ARM (AAPCS):
@ r4-r11 hold canaries across the call of the target; on return any change
@ to them or to sp is or-ed into az_checked_fault and the caller's values
@ are restored. r0-r3 pass through untouched and eight stack words are
@ copied for the callee. Position-independent: every address is taken
@ relative to the pc.
@
@ az_checked_call calls az_checked_target (set by the test, one thread);
@ az_checked_call_ip calls the function whose address is in ip (r12), as
@ the link-time wrappers of checked_entries_armv5e.S pass it, so that calls
@ from several threads at once each keep their own target. The expected sp
@ is kept in the trampoline's own frame.

        .syntax unified
        .arm
        .text

@ r = the address of sym, through a pc-relative word.
        .macro  ADDR r, sym
        ldr     \r, 8f
7:      add     \r, pc, \r
        b       9f
8:      .word   \sym - (7b + 8)
9:
        .endm

        .global az_checked_call
        .type   az_checked_call, %function
        .align  2
az_checked_call:
        ADDR    r12, az_checked_target
        ldr     r12, [r12]
        b       az_checked_call_ip
        .size   az_checked_call, . - az_checked_call

        .global az_checked_call_ip
        .type   az_checked_call_ip, %function
        .align  2
az_checked_call_ip:
        push    {r4-r11, lr}
        mov     lr, r12                 @ the target
        sub     sp, sp, #44             @ 8 argument words, the expected sp, 2: sp 8-aligned
        .irp    i, 0, 1, 2, 3, 4, 5, 6, 7
        ldr     r12, [sp, #80 + 4*\i]   @ the caller's stack arguments
        str     r12, [sp, #4*\i]
        .endr
        str     sp, [sp, #32]
        .irp    r, 4, 5, 6, 7, 8, 9, 10, 11
        ldr     r\r, =0x5a17c000 + \r
        .endr
        blx     lr
        @ r3 the or of every difference; r2, r12 scratch (r0, r1 the result).
        ldr     r2, [sp, #32]
        eor     r3, r2, sp
        .irp    r, 4, 5, 6, 7, 8, 9, 10, 11
        ldr     r12, =0x5a17c000 + \r
        eor     r12, r12, r\r
        orr     r3, r3, r12
        .endr
        ADDR    r12, az_checked_fault
        ldr     r2, [r12]
        orr     r2, r2, r3
        str     r2, [r12]
        add     sp, sp, #44
        pop     {r4-r11, pc}
        .ltorg
        .size   az_checked_call_ip, . - az_checked_call_ip

        .global az_checked_clobber
        .type   az_checked_clobber, %function
        .align  2
az_checked_clobber:
        mov     r4, #0
        bx      lr
        .size   az_checked_clobber, . - az_checked_clobber

        .bss
        .align  2
        .global az_checked_target
az_checked_target:
        .word   0
        .global az_checked_fault
az_checked_fault:
        .word   0

        .section .note.GNU-stack, "", %progbits
