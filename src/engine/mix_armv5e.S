@ mix_armv5e.S - the per-sample loop of the ARMv5TE mix (mix_armv5e.cpp,
@ which sets up the constants and states the error bound), and the mix's
@ single-precision steps in integer arithmetic (mix_exact.h) for the
@ samples the bound leaves open.
@
@ Per sample: the centre term C = (c << kc) Gc + margin (SMULL, then the
@ margin added as a bias), and for each side X = (v << ka) Ga + C, so that
@ X = 2^32 (exact sum) + margin. Its low word is below 2 margin exactly
@ when the exact sum's fraction lies within margin of an integer (below
@ margin, or from 2^32 - margin up); those samples go to the exact steps
@ (az_mix_exact_armv5e). Otherwise no carry crossed into the high word,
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

@ One side at \ptr: the fixed-point path, or the exact steps for this sample.
        .macro  MIX_SIDE ptr
        ldr     r11, [\ptr]
        mov     r11, r11, lsl r4
        smull   lr, r12, r11, r5
        adds    lr, lr, r9
        adc     r12, r12, r10
        cmp     lr, r8, lsl #1
        bcc     .Lexact\@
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
.Lexact\@:
        push    {r0-r3}
        ldr     r0, [\ptr]              @ v
        ldr     r1, [r2, #-4]           @ c
        ldr     r2, [sp, #16]           @ k: its exact gains first
        bl      az_mix_exact_armv5e
        mov     r12, r0
        pop     {r0-r3}
        b       .Lstore\@
        .popsection
        .endm

@ The entry of a loop taking its constants k as the fifth argument: the
@ callee-saved registers pushed, then k (which the exact steps' calls
@ reload: their gains come first), r12 left at the loop's own constants.
        .macro  LOOP_ENTRY name
        .global \name
        .hidden \name
        .type   \name, %function
        .align  2
\name:
        ldr     r12, [sp]
        push    {r4-r11, lr}
        push    {r12}
        add     r12, r12, #24           @ past the exact gains
        .endm

        LOOP_ENTRY az_mix_run_armv5e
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

@ void az_mix16_run_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t pairs,
@                          const AzMix16Consts *k)      pairs >= 1
@ The loop of the bounded mix (16-bit values, gains below 8; mix_armv5e.cpp
@ states the bound): per sample Y = floor(Ga v / 2^16) + C with C =
@ floor(Gc c / 2^16) + M, one SMLAWB each (the 16-bit value is the word's
@ low half). A fraction of Y (its low 11 bits, at the top after a shift by
@ 21) below 2M goes to the exact steps; otherwise Y >> 11, minus its sign
@ bit, is the truncated sum. Two frames per turn: one LDM and STM per
@ channel.
@ az_mix16x_run_armv5e, the same with Y exact (M = 0): gains whose products
@ and sum are exact in single precision and multiples of 2^-11, so s = X =
@ Y / 2^11 with no sample left open; Y is truncated toward zero directly
@ (2^11 - 1 added below zero before the shift).
@ r0 left, r1 right, r2 cntr, r3 end of cntr, r4 Ga, r5 Gc, r6 M,
@ r7 2M << 21, r8/r9 the two frames' C, r10/r11 samples, r12/lr scratch.

@ Sample \x of the pair at \ptr (word \i of 2), already Y; the result
@ replaces it.
        .macro  MIX16 x, ptr, i, exact
        .if \exact
        mov     lr, \x, asr #31
        add     \x, \x, lr, lsr #21
        mov     \x, \x, asr #11
        .else
        cmp     r7, \x, lsl #21
        bhi     .Lopen\@
        mov     \x, \x, asr #11
        sub     \x, \x, \x, asr #31
        .endif
        mov     lr, \x, asr #15
        teq     lr, \x, asr #31
        bne     .Lsat\@
.Ldone\@:
        .pushsection .text.unlikely, "ax", %progbits
.Lsat\@:
        mov     \x, \x, asr #31         @ 0 or -1
        eor     \x, \x, #0x7F00
        eor     \x, \x, #0xFF           @ 32767 or -32768
        b       .Ldone\@
        .if \exact == 0
.Lopen\@:
        push    {r0-r3}
        ldr     r0, [\ptr, #4 * \i]      @ v
        ldr     r1, [r2, #4 * \i - 8]    @ c (cntr is past the pair)
        ldr     r2, [sp, #16]           @ k: its exact gains first
        bl      az_mix_exact_armv5e
        mov     \x, r0
        pop     {r0-r3}
        b       .Ldone\@
        .endif
        .popsection
        .endm

        .macro  MIX16_LOOP name, exact
        LOOP_ENTRY \name
        ldmia   r12, {r4-r7}            @ Ga Gc M window
        add     r3, r2, r3, lsl #3
.Lloop\@:
        ldmia   r2!, {r8, r9}
        ldmia   r0, {r10, r11}
        smlawb  r8, r5, r8, r6          @ C = floor(Gc c / 2^16) + M
        smlawb  r9, r5, r9, r6
        smlawb  r10, r4, r10, r8        @ Y = floor(Ga v / 2^16) + C
        smlawb  r11, r4, r11, r9        @ (each result read two steps on)
        MIX16   r10, r0, 0, \exact
        MIX16   r11, r0, 1, \exact
        stmia   r0!, {r10, r11}
        ldmia   r1, {r10, r11}
        smlawb  r10, r4, r10, r8
        smlawb  r11, r4, r11, r9
        MIX16   r10, r1, 0, \exact
        MIX16   r11, r1, 1, \exact
        stmia   r1!, {r10, r11}
        cmp     r2, r3
        bne     .Lloop\@
        pop     {r12}
        pop     {r4-r11, pc}
        .size   \name, . - \name
        .endm

        MIX16_LOOP az_mix16_run_armv5e, 0
        MIX16_LOOP az_mix16x_run_armv5e, 1

@ int32_t az_mix_exact_armv5e(int32_t v, int32_t c, const ExactGain gains[2])
@ mix_exact_sample of mix_exact.h: |v|, |c| <= 32768, gains[0] ambient,
@ gains[1] centre, each {significand, scale, sign}.

@ The unsigned term fl(|x g|) in units of 2^-32 into \hi:\lo, as
@ exact_term before its sign; \s becomes the sign of x g (0 or -1). x is
@ overwritten; \t, \u are scratch.
        .macro  TERM x, m, k, s, lo, hi, t, u
        eor     \s, \s, \x, asr #31
        cmp     \x, #0
        rsblt   \x, \x, #0              @ |x| (32768 stays positive)
        clz     \t, \x
        mov     \x, \x, lsl \t          @ [2^31, 2^32), or 0 (a shift by 32)
        umull   \lo, \hi, \x, \m         @ [2^61, 2^63), or 0
        cmp     \lo, #0
        orrne   \hi, \hi, #1            @ sticky, below the rounding bit
        tst     \hi, #0x40000000
        moveq   \hi, \hi, lsl #1
        addeq   \t, \t, #1
        and     \u, \hi, #0x80          @ the significand's last bit
        add     \hi, \hi, #0x3F
        add     \hi, \hi, \u, lsr #7     @ nearest-even at bit 7
        mov     \x, \hi, lsr #7          @ significand, [2^23, 2^24]
        subs    \t, \k, \t              @ d = scale - z
        bmi     .Lright\@
        mov     \lo, \x, lsl \t
        rsb     \t, \t, #32
        mov     \hi, \x, lsr \t          @ d = 0: a shift by 32 gives 0
.Ldone\@:
        .pushsection .text.unlikely, "ax", %progbits
.Lright\@:                                @ below 2^-8: round to odd
        rsb     \t, \t, #0
        cmp     \t, #31
        movhi   \t, #31                  @ the significand is below 2^25
        rsb     \u, \t, #32
        movs    \u, \x, lsl \u          @ the bits shifted out
        mov     \lo, \x, lsr \t
        orrne   \lo, \lo, #1
        mov     \hi, #0
        b       .Ldone\@
        .popsection
        .endm

        .global az_mix_exact_armv5e
        .hidden az_mix_exact_armv5e
        .type   az_mix_exact_armv5e, %function
        .align  2
az_mix_exact_armv5e:
        push    {r4-r10}
        ldmia   r2, {r2-r7}             @ ambient r2-r4, centre r5-r7
        TERM    r0, r2, r3, r4, r8, r9, r10, r12
        eor     r8, r8, r4              @ signed
        eor     r9, r9, r4
        subs    r8, r8, r4
        sbc     r9, r9, r4
        TERM    r1, r5, r6, r7, r2, r3, r10, r12
        eor     r2, r2, r7              @ X = ambient term + signed centre term
        eor     r3, r3, r7
        adds    r8, r8, r2
        adc     r9, r9, r3
        subs    r8, r8, r7
        sbc     r9, r9, r7
        mov     r0, r9, asr #31         @ sign of X
        eor     r8, r8, r0
        eor     r9, r9, r0
        subs    r8, r8, r0
        sbc     r9, r9, r0              @ |X|: whole part r9 (< 2^24), fraction r8
        clz     r1, r9
        sub     r1, r1, #8
        mov     r2, #0x80000000
        cmn     r8, r2, lsr r1          @ carry: fraction + 2^(E + 7) >= 2^32
        adc     r9, r9, #0
        cmp     r9, #0x8000
        mvnhs   r9, r0
        addhs   r9, r9, #0x8000         @ saturated: 32767, or 32768 below zero
        eor     r9, r9, r0
        sub     r0, r9, r0
        pop     {r4-r10}
        bx      lr
        .size   az_mix_exact_armv5e, . - az_mix_exact_armv5e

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
