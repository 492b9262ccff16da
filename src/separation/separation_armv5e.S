@ separation_armv5e.S - the two per-bin loops of the direct/ambient
@ separation on ARMv5TE, one band per call (separation_armv5e.cpp):
@
@ void az_sep_band_stats_armv5e(const ComplexQ31 *left, const ComplexQ31 *right, int32_t n,
@                               int64_t *avg, BandStats out[2])
@   out[0] = band_stats of the n bins at left and right (32-bit wrapping
@   band sums, two bins per turn; zero for n <= 0), then smooth_band of
@   them: the band's four averages at avg[0], avg[38], avg[76], avg[114]
@   (avg_pow_left[b] .. avg_cross_im[b] of AzCntrState) updated and copied
@   to out[1]. Returns az_gain_quotient_armv5e(&out[0], &out[1]).
@
@ void az_sep_centre_bins_armv5e(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right,
@                                int32_t n, int32_t gain, int32_t scale)
@   per bin and part: t = (l gain + r gain) >> 32, the high word of the
@   64-bit sum (SMULL, SMLAL), then out = (t scale) >> 31, its low word
@   (lo >> 31) | (hi << 1), or t - (t > 0) for the scale 0x7FFFFFFF.
@   Nothing for n <= 0.
@
@ and the band's quotient operands (gain_quotient with the shifts N(x, 3)
@ and N(x, 7)):
@
@ uint64_t az_gain_quotient_armv5e(const BandStats *cur, const BandStats *avg)
@   num in the low word, den in the high word.

        .syntax unified
        .arch   armv5te
        .arm
        .text

        .equ    AVG_STRIDE, 38          @ entries from one average array to the next

@ Statistic k of the band: a = W(a, alpha) + W(x, beta) (weight_q31) for x
@ in \xlo:\xhi (consumed) and a at \p (8-byte aligned), stored back and to
@ out[1] (r12 + 32); alpha in r0, beta in r1. Per weight W(x, c), c positive:
@ the upper part low(x >> 31) c by SMULL/SMLAL, and the lower part
@ ((x & 0x7FFFFFFF) c) >> 31, which is the high word of (x << 1) c (UMULL;
@ the shift drops bit 31). The two lower parts are each below 2^31, so
@ their sum is one unsigned word, added by one ADDS/ADC.
        .macro  SMOOTH k, p, xlo, xhi
        ldrd    r4, [\p]
        mov     lr, \xlo, lsr #31
        orr     lr, lr, \xhi, lsl #1    @ upper of x
        smull   r6, r7, lr, r1
        mov     lr, r4, lsr #31
        orr     lr, lr, r5, lsl #1      @ upper of a
        smlal   r6, r7, lr, r0
        mov     lr, \xlo, lsl #1
        umull   \xlo, \xhi, lr, r1      @ \xhi = lower part of x
        mov     lr, r4, lsl #1
        umull   r4, r5, lr, r0          @ r5 = lower part of a
        add     r5, r5, \xhi
        adds    r6, r6, r5
        adc     r7, r7, #0
        strd    r6, [\p]
        strd    r6, [r12, #32 + 8 * \k]
        .endm

@ Two bins of left and of right into the band sums r4 + j r5, r6 + j r7.
        .macro  SUM_PAIR
        ldmia   r0!, {r8, r9, r12, lr}  @ two bins of left
        add     r4, r4, r8
        add     r5, r5, r9
        add     r4, r4, r12
        add     r5, r5, lr
        ldmia   r1!, {r8, r9, r12, lr}  @ two bins of right
        add     r6, r6, r8
        add     r7, r7, r9
        add     r6, r6, r12
        add     r7, r7, lr
        .endm

        .global az_sep_band_stats_armv5e
        .hidden az_sep_band_stats_armv5e
        .type   az_sep_band_stats_armv5e, %function
        .align  2
az_sep_band_stats_armv5e:
.Lband_stats:
        push    {r4-r11, lr}
        mov     r4, #0
        mov     r5, #0
        mov     r6, #0
        mov     r7, #0
        cmp     r2, #0
        ble     3f                      @ n <= 0: zero sums
        tst     r2, #1
        beq     1f                      @ n even: pairs only
        ldmia   r0!, {r4, r5}           @ n odd: the first bin alone
        ldmia   r1!, {r6, r7}
1:      movs    r2, r2, asr #1          @ pairs left
        beq     3f
        tst     r2, #1
        beq     2f
        SUM_PAIR                        @ an odd number of pairs: one first
        subs    r2, r2, #1
        beq     3f
2:      SUM_PAIR                        @ two pairs per turn
        SUM_PAIR
        subs    r2, r2, #2
        bne     2b
        @ SL = r4 + j r5, SR = r6 + j r7: the frame's statistics to out[0].
3:      ldr     r12, [sp, #36]          @ out
        smull   r8, r9, r4, r4
        smlal   r8, r9, r5, r5          @ |SL|^2
        smull   r10, r11, r6, r6
        smlal   r10, r11, r7, r7        @ |SR|^2
        stmia   r12, {r8-r11}
        smull   r8, r9, r4, r6
        smlal   r8, r9, r5, r7          @ cross_re
        smull   r10, r11, r5, r6
        smull   r0, r1, r4, r7
        subs    r10, r10, r0
        sbc     r11, r11, r1            @ cross_im
        add     r2, r12, #16
        stmia   r2, {r8-r11}
        ldr     r0, =0x73333332         @ alpha
        ldr     r1, =0x0CCCCCCC         @ beta
        add     r2, r3, #8 * 2 * AVG_STRIDE
        SMOOTH  2, r2, r8, r9
        add     r2, r3, #8 * 3 * AVG_STRIDE
        SMOOTH  3, r2, r10, r11
        ldmia   r12, {r8-r11}           @ the powers again
        SMOOTH  0, r3, r8, r9
        add     r2, r3, #8 * AVG_STRIDE
        SMOOTH  1, r2, r10, r11
        mov     r0, r12
        add     r1, r12, #32
        pop     {r4-r11, lr}
        b       az_gain_quotient_armv5e @ the quotient operands of out[0], out[1]
        .ltorg
        .size   az_sep_band_stats_armv5e, . - az_sep_band_stats_armv5e

@ r0 out, r1 left, r2 right, r3 bins left, r4 gain, r5 scale, r6-r11 work.
        .global az_sep_centre_bins_armv5e
        .hidden az_sep_centre_bins_armv5e
        .type   az_sep_centre_bins_armv5e, %function
        .align  2
        .macro  CENTRE_BIN
        ldmia   r1!, {r6, r7}           @ l.re, l.im
        ldmia   r2!, {r8, r9}           @ r.re, r.im
        smull   r10, r11, r6, r4
        smlal   r10, r11, r8, r4        @ r11 = t of the real part
        smull   r10, r6, r11, r5
        mov     r10, r10, lsr #31
        orr     r6, r10, r6, lsl #1
        smull   r10, r11, r7, r4
        smlal   r10, r11, r9, r4        @ r11 = t of the imaginary part
        smull   r10, r7, r11, r5
        mov     r10, r10, lsr #31
        orr     r7, r10, r7, lsl #1
        stmia   r0!, {r6, r7}
        .endm

@ The centre's own scale 0x7FFFFFFF = 2^31 - 1: (t (2^31 - 1)) >> 31 =
@ t - (t > 0) for every t above -2^31, which t is for any gain above -2^31
@ (|l g + r g| <= 2^63 - 2^32). UNIT_PARTS: the t of both parts of a bin,
@ l in \lre, \lim and r in r10, r11, into \re, \im (r12, lr scratch;
@ the two chains interleaved, no result read by the next instruction);
@ UNIT_STEP: the scale's step.
        .macro  UNIT_PARTS re, im, lre, lim
        smull   r12, \re, \lre, r4
        smull   lr, \im, \lim, r4
        smlal   r12, \re, r10, r4
        smlal   lr, \im, r11, r4
        .endm
        .macro  UNIT_STEP t
        cmp     \t, #0
        subgt   \t, \t, #1
        .endm

@ Two bins with the unit scale.
        .macro  UNIT_PAIR
        ldmia   r1!, {r6-r9}            @ two bins of left
        ldmia   r2!, {r10, r11}         @ the first of right
        UNIT_PARTS r5, r6, r6, r7
        ldmia   r2!, {r10, r11}         @ the second
        UNIT_STEP r5
        UNIT_STEP r6
        UNIT_PARTS r7, r8, r8, r9
        UNIT_STEP r7
        UNIT_STEP r8
        stmia   r0!, {r5-r8}
        .endm

az_sep_centre_bins_armv5e:
.Lcentre_bins:
        cmp     r3, #0
        bxle    lr
        push    {r4-r11, lr}
        ldr     r4, [sp, #36]           @ gain
        ldr     r5, [sp, #40]           @ scale
        cmn     r5, #0x80000001
        bne     3f                      @ any other scale
        cmp     r4, #0x80000000
        beq     3f                      @ or a gain of -2^31
        tst     r3, #1
        beq     4f
        ldmia   r1!, {r6, r7}           @ n odd: the first bin alone
        ldmia   r2!, {r10, r11}
        UNIT_PARTS r8, r9, r6, r7
        UNIT_STEP r8
        UNIT_STEP r9
        stmia   r0!, {r8, r9}
        subs    r3, r3, #1
        beq     2f
4:      tst     r3, #2
        beq     5f
        UNIT_PAIR                       @ an odd number of pairs: one first
        subs    r3, r3, #2
        beq     2f
5:      UNIT_PAIR                       @ two pairs per turn
        UNIT_PAIR
        subs    r3, r3, #4
        bne     5b
        pop     {r4-r11, pc}
3:      tst     r3, #1
        beq     1f
        CENTRE_BIN                      @ n odd: the first bin alone
        subs    r3, r3, #1
        beq     2f
1:      CENTRE_BIN                      @ two bins per turn
        CENTRE_BIN
        subs    r3, r3, #2
        bgt     1b
2:      pop     {r4-r11, pc}
        .size   az_sep_centre_bins_armv5e, . - az_sep_centre_bins_armv5e

@ \n = N(x, \step) of the signed 64-bit x = \hi:\lo (step 3 or 7): 0 for
@ x <= 0x7FFFFFFE; otherwise, with len the bit length of x (31..63) and
@ c = clz(hi) (32 for x < 2^32, where len 31 and 32 both give step),
@ n0 = step ceil((len - 31) / step) = step ceil((33 - c) / step) from the
@ table of the step, and one step more when x >> n0 is exactly 0x7FFFFFFF
@ (clz_norm_shift). That needs len = 31 + n0, i.e. 33 - c a multiple of
@ the step, which the table marks by bit 7; the comparison is skipped
@ otherwise. \t, \u scratch.
        .macro  NORM step, lo, hi, n, t, u
        cmn     \lo, #0x80000001
        sbcs    \t, \hi, #0             @ x - 0x7FFFFFFF
        movlt   \n, #0
        blt     .Lnorm_done\@
        clz     \t, \hi
        adr     \u, .Lnorm_table\step
        ldrb    \n, [\u, \t]
        tst     \n, #0x80
        beq     .Lnorm_done\@
        bic     \n, \n, #0x80
        rsb     \u, \n, #32
        mov     \t, \lo, lsr \n
        orr     \t, \t, \hi, lsl \u
        subs    \u, \n, #32
        orrpl   \t, \t, \hi, asr \u     @ low word of x >> n0
        cmn     \t, #0x80000001         @ equal to 0x7FFFFFFF?
        addeq   \n, \n, #\step
.Lnorm_done\@:
        .endm

@ \lo = low word of (\hi:\lo >> n), 0 <= n <= 63, with \u = 32 - n and the
@ flags of \w = n - 32 (SUBS) set: register shifts of 32 or more give 0.
        .macro  LO32 lo, hi, n, u, w
        mov     \lo, \lo, lsr \n
        orr     \lo, \lo, \hi, lsl \u
        orrpl   \lo, \lo, \hi, asr \w
        .endm

@ \lo:\hi = max(\lo:\hi, \blo:\bhi), signed; \t scratch.
        .macro  MAX64 lo, hi, blo, bhi, t
        cmp     \lo, \blo
        sbcs    \t, \hi, \bhi
        movlt   \lo, \blo
        movlt   \hi, \bhi
        .endm

        .macro  ABS64 lo, hi
        cmp     \hi, #0
        bge     .Labs_done\@
        rsbs    \lo, \lo, #0
        rsc     \hi, \hi, #0
.Labs_done\@:
        .endm

@ The four pairs r2:r3, r4:r5, r6:r7, r8:r9 to the low words of their
@ shifts by N(max, 3) of the largest r10:r11, then r10:r11 = r6^2 + r8^2.
        .macro  NORMALISE3
        NORM    3, r10, r11, r0, r12, lr
        rsb     r12, r0, #32
        subs    lr, r0, #32
        LO32    r6, r7, r0, r12, lr
        LO32    r8, r9, r0, r12, lr
        LO32    r2, r3, r0, r12, lr
        LO32    r4, r5, r0, r12, lr
        smull   r10, r11, r6, r6
        smlal   r10, r11, r8, r8
        .endm

        .global az_gain_quotient_armv5e
        .hidden az_gain_quotient_armv5e
        .type   az_gain_quotient_armv5e, %function
        .align  2
az_gain_quotient_armv5e:
        push    {r1, r4-r11, lr}
        @ The frame: shift sh1 of the largest of the powers and |cross|.
        ldmia   r0, {r2-r9}             @ PL r2:r3, PR r4:r5, CR r6:r7, CI r8:r9
        ABS64   r6, r7
        ABS64   r8, r9
        mov     r10, r2
        mov     r11, r3
        MAX64   r10, r11, r4, r5, r12
        MAX64   r10, r11, r6, r7, r12
        MAX64   r10, r11, r8, r9, r12
        NORMALISE3                      @ r10:r11 = num1
        add     r2, r2, r2, lsr #31
        mov     r2, r2, asr #1
        add     r4, r4, r4, lsr #31
        add     r2, r2, r4, asr #1      @ s = half(pl) + half(pr)
        smull   r4, r5, r2, r2          @ den1
        push    {r4, r5, r10, r11}
        @ The averages: shift sh2 of the largest of the powers (at least 0)
        @ and the signed cross averages.
        ldr     r1, [sp, #16]
        ldmia   r1, {r2-r9}             @ AL r2:r3, AR r4:r5, XR r6:r7, XI r8:r9
        mov     r10, r2
        mov     r11, r3
        MAX64   r10, r11, r4, r5, r12
        cmp     r11, #0
        movlt   r10, #0
        movlt   r11, #0
        MAX64   r10, r11, r6, r7, r12
        MAX64   r10, r11, r8, r9, r12
        NORMALISE3                      @ r10:r11 = num2
        smull   r6, r7, r2, r4          @ den2
        pop     {r2, r3, r8, r9}        @ den1 r2:r3, num1 r8:r9
        @ The joint shifts sh3, sh4 of each pair and the two products.
        mov     r4, r2
        mov     r5, r3
        MAX64   r4, r5, r8, r9, r12
        NORM    7, r4, r5, r0, r12, lr
        rsb     r12, r0, #32
        subs    lr, r0, #32
        LO32    r8, r9, r0, r12, lr
        LO32    r2, r3, r0, r12, lr
        mov     r4, r6
        mov     r5, r7
        MAX64   r4, r5, r10, r11, r12
        NORM    7, r4, r5, r1, r12, lr
        rsb     r12, r1, #32
        subs    lr, r1, #32
        LO32    r10, r11, r1, r12, lr
        LO32    r6, r7, r1, r12, lr
        smull   r4, r5, r8, r10
        mov     r0, r4, lsr #31
        orr     r0, r0, r5, lsl #1      @ num
        smull   r4, r5, r2, r6
        mov     r1, r4, lsr #31
        orr     r1, r1, r5, lsl #1      @ den
        pop     {r2, r4-r11, pc}

@ n0 of NORM by c = clz(hi), 0..32: step ceil((33 - c) / step), plus 0x80
@ where 33 - c is a multiple of the step.
        .macro  NORM_TABLE step
        .set    .Lc, 0
        .rept   33
        .byte   \step * ((33 - .Lc + \step - 1) / \step) + (0x80 & (((33 - .Lc) % \step) == 0))
        .set    .Lc, .Lc + 1
        .endr
        .endm
        .align  2                       @ word-aligned, so that ADR reaches them
.Lnorm_table3:
        NORM_TABLE 3
        .align  2
.Lnorm_table7:
        NORM_TABLE 7
        .align  2
        .size   az_gain_quotient_armv5e, . - az_gain_quotient_armv5e

@ r0 = restoring_div31(r0, r1) for den = r1 > 0: 0x7FFFFFFF for num >=
@ den, 0 for a negative num; otherwise, with z = clz(den) and d = den << z,
@ the reciprocal y ~ 2^62 / d (Q30 of 1 / X, X = d / 2^32) from the table
@ by the top 8 bits of d (relative error below 2^-8) and two Newton steps
@ y (2 - X y); q0 = ((num << z) y) >> 31, then the remainder
@ num 2^31 - q den (64-bit) steps q to the one quotient with
@ 0 <= remainder < den. r1-r3, r12, lr scratch; \done is where the two
@ saturated cases go with r0 set.
        .macro  DIV31 done
        cmp     r0, r1
        mvnge   r0, #0x80000000
        bge     \done
        cmp     r0, #0
        movlt   r0, #0
        blt     \done
        clz     r2, r1
        mov     r3, r1, lsl r2          @ d
        mov     r12, r3, lsr #24        @ 128..255
        adr     lr, .Lrecip_table - 4 * 128
        ldr     r2, [lr, r12, lsl #2]   @ y
        .rept   2
        umull   r12, lr, r3, r2
        rsb     lr, lr, #0x80000000     @ e = 2 - X y, Q30
        umull   r12, lr, r2, lr
        mov     r2, r12, lsr #30
        orr     r2, r2, lr, lsl #2      @ y = (y e) >> 30
        .endr
        clz     r3, r1
        mov     r3, r0, lsl r3          @ num << z, below d
        umull   r12, lr, r3, r2
        mov     r2, r12, lsr #31
        orr     r2, r2, lr, lsl #1      @ q0
        umull   r12, lr, r2, r1
        rsbs    r12, r12, r0, lsl #31
        rsc     lr, lr, r0, lsr #1      @ remainder lr:r12 = num 2^31 - q0 den
.Ldiv_low\@:
        cmp     lr, #0
        bge     .Ldiv_high\@
        adds    r12, r12, r1            @ too large: q - 1
        adc     lr, lr, #0
        sub     r2, r2, #1
        b       .Ldiv_low\@
.Ldiv_high\@:
        subs    r3, r12, r1
        sbcs    r3, lr, #0
        blt     .Ldiv_done\@
        subs    r12, r12, r1            @ too small: q + 1
        sbc     lr, lr, #0
        add     r2, r2, #1
        b       .Ldiv_high\@
.Ldiv_done\@:
        mov     r0, r2
        .endm

@ void az_sep_frame_armv5e(AzCntrState *st, const int32_t *sqrt_tab, int32_t scale)
@   separation_frame of st's spectra with the output scale: per band the
@   statistics, averages and quotient (.Lband_stats), the gain (floor for
@   den <= 0, else the table root of DIV31, floored), the centre bins
@   (.Lcentre_bins). The root is sqrt_interp with the mask 0xFFF:
@   t0 + ((t1 - t0) f) >> 31 = t0 + hi32((t1 - t0) 2f) with
@   2f = (x & 0x1FFE) << 11 (adjacent entries below 2^31 differ by less
@   than 2^31, so one SMULL gives the difference of the two products).
@ r4 cpxbuf_left, r5 sqrt_tab, r6 the band's edge, r7 bands left, r8 the
@ centre output, r9 &avg_pow_left[b], r10 the band's first left bin, r11
@ its bin count; [sp] the argument word of the bin routines, [sp, #4] the
@ scale, [sp, #8] the two BandStats.
        .equ    ST_BAND_EDGES, 4
        .equ    ST_AVG, 8
        .equ    ST_CPXBUF_LEFT, 2248    @ cpxbuf_right and cpxbuf_cntr follow at 4096 bytes each
        .equ    GAIN_FLOOR, 0x26666666

        .global az_sep_frame_armv5e
        .hidden az_sep_frame_armv5e
        .type   az_sep_frame_armv5e, %function
        .align  2
az_sep_frame_armv5e:
        push    {r4-r11, lr}
        sub     sp, sp, #76
        ldr     r7, [r0]                @ band_count
        cmp     r7, #0
        ble     9f
        str     r2, [sp, #4]
        mov     r5, r1
        ldr     r6, [r0, #ST_BAND_EDGES]
        add     r9, r0, #ST_AVG
        add     r4, r0, #(ST_CPXBUF_LEFT & 0xF00)
        add     r4, r4, #(ST_CPXBUF_LEFT & 0xFF)
        add     r8, r4, #8192           @ cpxbuf_cntr
1:      ldr     r2, [r6], #4            @ lo
        ldr     r11, [r6]               @ hi
        add     r10, r4, r2, lsl #3
        sub     r11, r11, r2            @ n
        mov     r0, r10
        add     r1, r10, #4096
        mov     r2, r11
        mov     r3, r9
        add     r12, sp, #8
        str     r12, [sp]
        bl      .Lband_stats            @ r0 num, r1 den
        cmp     r1, #0
        ldrle   r0, =GAIN_FLOOR
        ble     .Lgain
        DIV31   .Lroot
.Lroot: mov     r1, r0, asr #20
        add     r1, r5, r1, lsl #2
        ldmia   r1, {r2, r3}            @ t0, t1
        mov     r12, r0, lsl #19
        mov     r12, r12, lsr #8
        bic     r12, r12, #0x800        @ 2f
        sub     r3, r3, r2
        smull   lr, r0, r3, r12
        add     r0, r2, r0              @ the root
        ldr     r1, =GAIN_FLOOR
        cmp     r0, r1
        movlt   r0, r1                  @ at or below 0x26666665: the floor
.Lgain: str     r0, [sp]                @ the gain
        mov     r0, r8
        mov     r1, r10
        add     r2, r10, #4096
        mov     r3, r11
        bl      .Lcentre_bins
        cmp     r11, #0
        addgt   r8, r8, r11, lsl #3
        add     r9, r9, #8
        subs    r7, r7, #1
        bne     1b
9:      add     sp, sp, #76
        pop     {r4-r11, pc}
        .ltorg
@ DIV31's start: for the top byte i = 128..255 of d, the reciprocal of the
@ interval's midpoint, 2^30 / ((i + 1/2) / 256) = 2^39 / (2 i + 1).
        .align  2
.Lrecip_table:
        .set    .Li, 128
        .rept   128
        .word   (1 << 39) / (2 * .Li + 1)
        .set    .Li, .Li + 1
        .endr
        .size   az_sep_frame_armv5e, . - az_sep_frame_armv5e

@ int32_t az_sep_div31_armv5e(int32_t num, int32_t den)    den > 0
@   DIV31 alone, for its test.
        .global az_sep_div31_armv5e
        .hidden az_sep_div31_armv5e
        .type   az_sep_div31_armv5e, %function
        .align  2
az_sep_div31_armv5e:
        push    {r4, lr}
        DIV31   .Ldiv_ret
.Ldiv_ret:
        pop     {r4, pc}
        .ltorg
        .size   az_sep_div31_armv5e, . - az_sep_div31_armv5e

        .section .note.GNU-stack, "", %progbits
