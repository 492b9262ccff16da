// checked_call_aarch64.S - the checked-call trampoline for AArch64 (AAPCS64):
// x19-x29 and d8-d15 hold canaries across the call of az_checked_target; on
// return any change to them or to sp is or-ed into az_checked_fault and the
// caller's values are restored. x0-x7 and v0-v7 pass through untouched (no
// kernel has stack arguments here).

        .text
        .globl  az_checked_call
        .type   az_checked_call, %function
        .balign 4
az_checked_call:
        stp     x29, x30, [sp, #-160]!
        stp     x19, x20, [sp, #16]
        stp     x21, x22, [sp, #32]
        stp     x23, x24, [sp, #48]
        stp     x25, x26, [sp, #64]
        stp     x27, x28, [sp, #80]
        stp     d8, d9, [sp, #96]
        stp     d10, d11, [sp, #112]
        stp     d12, d13, [sp, #128]
        stp     d14, d15, [sp, #144]
        adrp    x9, saved_sp
        mov     x10, sp
        str     x10, [x9, :lo12:saved_sp]
        ldr     x19, =0x5a17c0de00000013
        ldr     x20, =0x5a17c0de00000014
        ldr     x21, =0x5a17c0de00000015
        ldr     x22, =0x5a17c0de00000016
        ldr     x23, =0x5a17c0de00000017
        ldr     x24, =0x5a17c0de00000018
        ldr     x25, =0x5a17c0de00000019
        ldr     x26, =0x5a17c0de0000001a
        ldr     x27, =0x5a17c0de0000001b
        ldr     x28, =0x5a17c0de0000001c
        ldr     x29, =0x5a17c0de0000001d
        ldr     x9, =0x5a17c0de000000d8
        .irp    d, 8, 9, 10, 11, 12, 13, 14, 15
        add     x9, x9, #1
        fmov    d\d, x9
        .endr
        adrp    x16, az_checked_target
        ldr     x16, [x16, :lo12:az_checked_target]
        blr     x16
        // x9 the or of every difference; x10, x11 scratch.
        adrp    x10, saved_sp
        ldr     x10, [x10, :lo12:saved_sp]
        mov     x11, sp
        eor     x9, x11, x10
        .irp    r, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29
        ldr     x11, =0x5a17c0de00000000 + \r
        eor     x11, x11, x\r
        orr     x9, x9, x11
        .endr
        ldr     x10, =0x5a17c0de000000d8
        .irp    d, 8, 9, 10, 11, 12, 13, 14, 15
        add     x10, x10, #1
        fmov    x11, d\d
        eor     x11, x11, x10
        orr     x9, x9, x11
        .endr
        adrp    x10, az_checked_fault
        ldr     x11, [x10, :lo12:az_checked_fault]
        orr     x11, x11, x9
        str     x11, [x10, :lo12:az_checked_fault]
        adrp    x10, saved_sp
        ldr     x10, [x10, :lo12:saved_sp]
        mov     sp, x10
        ldp     x19, x20, [sp, #16]
        ldp     x21, x22, [sp, #32]
        ldp     x23, x24, [sp, #48]
        ldp     x25, x26, [sp, #64]
        ldp     x27, x28, [sp, #80]
        ldp     d8, d9, [sp, #96]
        ldp     d10, d11, [sp, #112]
        ldp     d12, d13, [sp, #128]
        ldp     d14, d15, [sp, #144]
        ldp     x29, x30, [sp], #160
        ret
        .size   az_checked_call, . - az_checked_call
        .ltorg

        .globl  az_checked_clobber
        .type   az_checked_clobber, %function
        .balign 4
az_checked_clobber:
        mov     x19, #0
        ret
        .size   az_checked_clobber, . - az_checked_clobber

        .bss
        .balign 8
        .globl  az_checked_target
az_checked_target:
        .quad   0
        .globl  az_checked_fault
az_checked_fault:
        .quad   0
saved_sp:
        .quad   0

        .section .note.GNU-stack, "", %progbits
