# checked_call_x86_64.S - the checked-call trampoline for x86-64 (System V):
# rbx, rbp and r12-r15 hold canaries across the call of az_checked_target;
# on return any change to them or to rsp is or-ed into az_checked_fault and
# the caller's values are restored. The six argument registers and xmm0-7
# pass through untouched; eight stack words are copied for the callee.

        .text
        .globl  az_checked_call
        .type   az_checked_call, @function
az_checked_call:
        push    %rbp
        push    %rbx
        push    %r12
        push    %r13
        push    %r14
        push    %r15
        sub     $72, %rsp               # 8 argument words + 8: rsp 16-aligned
        .irp    i, 0, 1, 2, 3, 4, 5, 6, 7
        mov     128+8*\i(%rsp), %rax    # the caller's stack arguments
        mov     %rax, 8*\i(%rsp)
        .endr
        mov     %rsp, saved_rsp(%rip)
        movabs  $0x5a17c0de00000001, %rbx
        movabs  $0x5a17c0de00000002, %rbp
        movabs  $0x5a17c0de00000003, %r12
        movabs  $0x5a17c0de00000004, %r13
        movabs  $0x5a17c0de00000005, %r14
        movabs  $0x5a17c0de00000006, %r15
        call    *az_checked_target(%rip)
        mov     %rsp, %r11
        xor     saved_rsp(%rip), %r11
        movabs  $0x5a17c0de00000001, %r10
        xor     %r10, %rbx
        or      %rbx, %r11
        movabs  $0x5a17c0de00000002, %r10
        xor     %r10, %rbp
        or      %rbp, %r11
        movabs  $0x5a17c0de00000003, %r10
        xor     %r10, %r12
        or      %r12, %r11
        movabs  $0x5a17c0de00000004, %r10
        xor     %r10, %r13
        or      %r13, %r11
        movabs  $0x5a17c0de00000005, %r10
        xor     %r10, %r14
        or      %r14, %r11
        movabs  $0x5a17c0de00000006, %r10
        xor     %r10, %r15
        or      %r15, %r11
        or      %r11, az_checked_fault(%rip)
        mov     saved_rsp(%rip), %rsp
        add     $72, %rsp
        pop     %r15
        pop     %r14
        pop     %r13
        pop     %r12
        pop     %rbx
        pop     %rbp
        ret
        .size   az_checked_call, . - az_checked_call

        .globl  az_checked_clobber
        .type   az_checked_clobber, @function
az_checked_clobber:
        xor     %r12d, %r12d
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
saved_rsp:
        .quad   0

        .section .note.GNU-stack, "", @progbits
