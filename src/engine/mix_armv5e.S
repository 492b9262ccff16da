@ mix_armv5e.S - the per-sample loop of the ARMv5TE mix (mix_armv5e.cpp,
@ which sets up the constants and states the error bound).
@
@ Per sample: the centre term C = (c << kc) Gc + margin (SMULL, then the
@ margin added as a bias), and for each side X = (v << ka) Ga + C, so that
@ X = 2^32 (exact sum) + margin. Its low word is below 2 margin exactly
@ when the exact sum's fraction lies within margin of an integer (below
@ margin, or from 2^32 - margin up); those samples go to the float steps
@ (az_mix_float_armv5e). Otherwise no carry crossed into the high word,
@ which is floor of the exact sum; minus its sign bit it is the truncation
@ toward zero. The result is saturated to 16 bits off the common path.
@
@ void az_mix_run_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n,
@                        const AzMixConsts *k)          n >= 1
@ r0 left, r1 right, r2 cntr, r3 end of cntr, r4 ka, r5 Ga, r6 kc, r7 Gc,
@ r8 margin, r9/r10 centre term, r11 shifted sample, r12/lr side term.

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ One side at \ptr: the exact path, or the float steps for this sample.
        .macro  MIX_SIDE ptr
        ldr     r11, [\ptr]
        mov     r11, r11, lsl r4
        smull   lr, r12, r11, r5
        adds    lr, lr, r9
        adc     r12, r12, r10
        cmp     lr, r8, lsl #1
        bcc     .Lfloat\@
        sub     r12, r12, r12, asr #31
        mov     lr, r12, asr #15
        teq     lr, r12, asr #31
        bne     .Lsat\@
.Lstore\@:
        str     r12, [\ptr], #4
        .pushsection .text.unlikely, "ax", %progbits
.Lsat\@:
        mov     r12, r12, asr #31       @ 0 or -1
        eor     r12, r12, #0x7F00
        eor     r12, r12, #0xFF         @ 32767 or -32768
        b       .Lstore\@
.Lfloat\@:
        push    {r0-r3}
        ldr     r0, [\ptr]              @ v
        ldr     r1, [r2, #-4]           @ c
        ldr     r2, [sp, #16]           @ k
        bl      az_mix_float_armv5e
        mov     r12, r0
        pop     {r0-r3}
        b       .Lstore\@
        .popsection
        .endm

        .global az_mix_run_armv5e
        .hidden az_mix_run_armv5e
        .type   az_mix_run_armv5e, %function
        .align  2
az_mix_run_armv5e:
        ldr     r12, [sp]
        push    {r4-r11, lr}
        push    {r12}
        ldmia   r12, {r4-r8}            @ ka Ga kc Gc margin
        add     r3, r2, r3, lsl #2
1:      ldr     r11, [r2], #4
        mov     r11, r11, lsl r6
        smull   r9, r10, r11, r7        @ C = (c << kc) Gc
        adds    r9, r9, r8              @ + margin
        adc     r10, r10, #0
        MIX_SIDE r0
        MIX_SIDE r1
        cmp     r2, r3
        bne     1b
        pop     {r12}
        pop     {r4-r11, pc}
        .size   az_mix_run_armv5e, . - az_mix_run_armv5e

@ uint32_t az_mix_fold_armv5e(const int32_t *x, int32_t n)      n a multiple of 4
@ The OR of x[i] ^ (x[i] >> 31) over the n words: a bound on their
@ magnitudes (|x| <= 2^bits with bits the result's bit length), four words
@ per turn.
        .global az_mix_fold_armv5e
        .hidden az_mix_fold_armv5e
        .type   az_mix_fold_armv5e, %function
        .align  2
az_mix_fold_armv5e:
        push    {r4-r6, lr}
        add     r1, r0, r1, lsl #2
        mov     r12, #0
1:      ldmia   r0!, {r2-r5}
        eor     r2, r2, r2, asr #31
        eor     r3, r3, r3, asr #31
        eor     r4, r4, r4, asr #31
        eor     r5, r5, r5, asr #31
        orr     r12, r12, r2
        orr     r3, r3, r4
        orr     r12, r12, r5
        orr     r12, r12, r3
        cmp     r0, r1
        bne     1b
        mov     r0, r12
        pop     {r4-r6, pc}
        .size   az_mix_fold_armv5e, . - az_mix_fold_armv5e

        .section .note.GNU-stack, "", %progbits
