@ fft_armv5e.S - butterfly runs of the radix-2 transforms on ARMv5TE, for
@ the fast forms of az_fft_radix2_dit_sp and az_ifft_radix2_dif_sp (driven
@ by fft_armv5e.cpp, which also builds the twiddle table they read).
@
@ Arithmetic, exactly that of the portable kernels: each twiddle term is the
@ 64-bit sum of two 32 x 32-bit products (SMULL, SMLAL; the twiddle words
@ are the Q15 components sign-extended, so the products are the portable
@ 32 x 16-bit ones), shifted right by 15 with the low word kept:
@ (hi << 17) | (lo >> 15), logical. The forward butterfly subtracts the two
@ parts in turn, b' = a - (hi << 17) - (lo >> 15) (they do not overlap, so
@ this is a - t modulo 2^32), and forms a' = a + t as 2a - b'. The inverse
@ forms a' = a + b and d = a' - 2b = a - b. Every sum wraps at 32 bits, as
@ in the portable kernels.
@
@ A twiddle is three words {re, im, -im}, so that both terms of a product
@ pair are multiply-accumulates. A "run" handles the h butterflies of one
@ group (h a multiple of 4; four per loop turn): a[j] and b[j] = a[j + h], j < h. The
@ "unit0" and "unit1" runs are for the twiddles (32767, 0) and (0, 32767),
@ one product per term. Pairs of stages run together in four-point blocks
@ held in registers (each states its own register use): 12 registers for
@ the points, the low accumulator word and a twiddle, whose words are
@ reloaded for each butterfly, and two for the pointers.
@
@ Registers in the runs: r0 a pointer, r1 b pointer, r2 end of the a run,
@ r3-r5 twiddle, r6/r7 a (re, im), r8/r9 b (re, im), r10/r11 and r12/lr the
@ two 64-bit accumulators. SMULL's destinations differ from its first
@ operand, as ARMv5TE requires.

        .syntax unified
        .arch   armv5te
        .arm
        .text

@ Entry of a run: r0 = a, r1 = h, r2 = twiddle (general runs); r3-r5 =
@ the twiddle words, r1 = b = a + h, r2 = end of the a run.
        .macro  RUN_ENTRY kind
        push    {r4-r11, lr}
        .ifc    \kind, general
        ldmia   r2, {r3, r4, r5}
        .else
        mov     r3, #0x8000             @ r3 = 32767, r5 = -32767
        sub     r3, r3, #1
        rsb     r5, r3, #0
        .endif
        add     r1, r0, r1, lsl #3
        mov     r2, r1
        .endm

        .macro  FUNC name
        .global \name
        .hidden \name
        .type   \name, %function
        .align  2
\name:
        .endm

@ --- forward (decimation in time): t = b conj(w), b' = a - t, a' = a + t ---

@ b' = a - t from the accumulators (t.re in r11:r10, t.im in lr:r12), a' = 2a - b'.
        .macro  FWD_OUT
        sub     r8, r6, r11, lsl #17
        sub     r8, r8, r10, lsr #15
        sub     r9, r7, lr, lsl #17
        sub     r9, r9, r12, lsr #15
        rsb     r6, r8, r6, lsl #1
        rsb     r7, r9, r7, lsl #1
        .endm

@ One butterfly; terms: general, unit0 or unit1.
@ The products interleaved so that no accumulate waits for the product
@ just before it.
        .macro  FWD_BUTTERFLY kind
        ldmia   r1, {r8, r9}
        ldmia   r0, {r6, r7}
        .ifc    \kind, general
        smull   r10, r11, r8, r3        @ t.re = b.re w.re + b.im w.im
        smull   r12, lr, r9, r3         @ t.im = b.im w.re + b.re (-w.im)
        smlal   r10, r11, r9, r4
        smlal   r12, lr, r8, r5
        .endif
        .ifc    \kind, unit0
        smull   r10, r11, r8, r3        @ t = b 32767
        smull   r12, lr, r9, r3
        .endif
        .ifc    \kind, unit1
        smull   r10, r11, r9, r3        @ t.re = b.im 32767
        smull   r12, lr, r8, r5         @ t.im = b.re (-32767)
        .endif
        FWD_OUT
        stmia   r0!, {r6, r7}
        stmia   r1!, {r8, r9}
        .endm

@ void az_fft_fwd_run_armv5e(ComplexQ31 *a, int32_t h, const int32_t *w3)
FUNC az_fft_fwd_run_armv5e
        RUN_ENTRY general
1:      FWD_BUTTERFLY general
        FWD_BUTTERFLY general
        FWD_BUTTERFLY general
        FWD_BUTTERFLY general
        cmp     r0, r2
        bne     1b
        pop     {r4-r11, pc}
        .size   az_fft_fwd_run_armv5e, . - az_fft_fwd_run_armv5e

@ void az_fft_fwd_unit0_armv5e(ComplexQ31 *a, int32_t h)
FUNC az_fft_fwd_unit0_armv5e
        RUN_ENTRY unit
1:      FWD_BUTTERFLY unit0
        FWD_BUTTERFLY unit0
        FWD_BUTTERFLY unit0
        FWD_BUTTERFLY unit0
        cmp     r0, r2
        bne     1b
        pop     {r4-r11, pc}
        .size   az_fft_fwd_unit0_armv5e, . - az_fft_fwd_unit0_armv5e

@ void az_fft_fwd_unit1_armv5e(ComplexQ31 *a, int32_t h)
FUNC az_fft_fwd_unit1_armv5e
        RUN_ENTRY unit
1:      FWD_BUTTERFLY unit1
        FWD_BUTTERFLY unit1
        FWD_BUTTERFLY unit1
        FWD_BUTTERFLY unit1
        cmp     r0, r2
        bne     1b
        pop     {r4-r11, pc}
        .size   az_fft_fwd_unit1_armv5e, . - az_fft_fwd_unit1_armv5e


@ Consecutive groups of a small span h (2, 4, 8 or 16) in one call, the h
@ butterflies of a group unrolled, each group with its own twiddle:
@ void az_fft_<dir>_groups<h>_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups)
@ a = first group, w3 = its twiddle (the next ones follow). The end of the
@ run is kept on the stack; r2 walks the twiddles.
        .macro  GROUPS_FUNC name, kind, h, log2bytes
FUNC \name
        push    {r4-r11, lr}
        add     r3, r0, r2, lsl #\log2bytes
        mov     r2, r1
        push    {r3}
1:      add     r1, r0, #(8 * \h)
        ldmia   r2!, {r3, r4, r5}
        .rept   \h
        \kind   general
        .endr
        mov     r0, r1
        ldr     r10, [sp]
        cmp     r0, r10
        bne     1b
        pop     {r3}
        pop     {r4-r11, pc}
        .size   \name, . - \name
        .endm

        GROUPS_FUNC az_fft_fwd_groups4_armv5e, FWD_BUTTERFLY, 4, 6
        GROUPS_FUNC az_fft_fwd_groups8_armv5e, FWD_BUTTERFLY, 8, 7
        GROUPS_FUNC az_fft_fwd_groups16_armv5e, FWD_BUTTERFLY, 16, 8

@ The first two stages (spans 256 and 128), whose twiddles are all unit
@ ones, in blocks of four points x0..x3 = buf[j + 128 k], j < 128, held in
@ registers: span 256 pairs x0/x2 and x1/x3, span 128 pairs x0/x1 with
@ (32767, 0) and x2/x3 with (0, 32767), one product per term. r12 points at
@ x0, lr at x2, x1 and x3 are 1024 bytes above them; r10 = 32767,
@ r11 = -32767, r0 the low accumulator word.
@
@ One butterfly, a = (ar, ai), b = (br, bi), the free register hi: b' lands
@ in (hi, br) with twiddle (32767, 0) (unit0) and in (hi, bi) with
@ (0, 32767) (unit1); a' in (ar, ai) except a'.im = 2a.im - b'.im, left to
@ the next butterfly (pa, pm) as in the blocks of spans 2 and 1.
        .macro  FWD_UBF ar, ai, br, bi, hi, kind, pa, pm
        .ifc    \kind, unit0
        smull   r0, \hi, \br, r10       @ t.re = b.re 32767
        .else
        smull   r0, \hi, \bi, r10       @ t.re = b.im 32767
        .endif
        .ifnb   \pa
        rsb     \pa, \pm, \pa, lsl #1
        .endif
        sub     \hi, \ar, \hi, lsl #17
        sub     \hi, \hi, r0, lsr #15   @ b'.re
        .ifc    \kind, unit0
        smull   r0, \br, \bi, r10       @ t.im = b.im 32767
        rsb     \ar, \hi, \ar, lsl #1
        sub     \br, \ai, \br, lsl #17
        sub     \br, \br, r0, lsr #15   @ b'.im
        .else
        smull   r0, \bi, \br, r11       @ t.im = b.re (-32767)
        rsb     \ar, \hi, \ar, lsl #1
        sub     \bi, \ai, \bi, lsl #17
        sub     \bi, \bi, r0, lsr #15   @ b'.im
        .endif
        .endm

@ void az_fft_fwd_first2_armv5e(ComplexQ31 *buf)
FUNC az_fft_fwd_first2_armv5e
        push    {r4-r11, lr}
        mov     r12, r0
        add     lr, r0, #2048
        add     r0, r0, #1024
        push    {r0}                    @ end of x0
        mov     r10, #0x8000
        sub     r10, r10, #1
        rsb     r11, r10, #0
1:      .rept   2
        ldmia   r12, {r2, r3}
        ldr     r4, [r12, #1024]
        ldr     r5, [r12, #1028]
        ldmia   lr, {r6, r7}
        ldr     r8, [lr, #1024]
        ldr     r9, [lr, #1028]
        FWD_UBF r2, r3, r6, r7, r1, unit0               @ x0/x2: x2 -> r1/r6
        FWD_UBF r4, r5, r8, r9, r7, unit0, r3, r6       @ x1/x3: x3 -> r7/r8
        FWD_UBF r2, r3, r4, r5, r9, unit0, r5, r8       @ x0/x1: x1 -> r9/r4
        FWD_UBF r1, r6, r7, r8, r5, unit1, r3, r4       @ x2/x3: x3 -> r5/r8
        rsb     r6, r8, r6, lsl #1
        str     r9, [r12, #1024]
        str     r4, [r12, #1028]
        stmia   r12!, {r2, r3}
        str     r5, [lr, #1024]
        str     r8, [lr, #1028]
        stmia   lr!, {r1, r6}
        .endr
        ldr     r0, [sp]
        cmp     r12, r0
        bne     1b
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .size   az_fft_fwd_first2_armv5e, . - az_fft_fwd_first2_armv5e

@ The last two stages (spans 2 and 1) in blocks of four consecutive points
@ x0..x3 held in registers: span 2 pairs x0/x2 and x1/x3 with twiddle g,
@ span 1 pairs x2/x3 with twiddle 2g + 1 and x0/x1 with twiddle 2g, each
@ butterfly exactly the portable one. r12 walks the points, lr the
@ per-block twiddle words that fft_armv5e.cpp lays out in the order the
@ loads below take them; r0 is the low accumulator word throughout.
@
@ One butterfly, a = (ar, ai), b = (br, bi), twiddle (wr, wi, wm = -w.im):
@ b' lands in (wi, wm) and a' in (ar, ai), except the last step a'.im =
@ 2a.im - b'.im, left to the next butterfly (pa, pm name the previous
@ one's ai and wm) so that it fills a multiply interlock. SMULL writes its
@ second operand's register, never its first (ARMv5TE's rule). After the
@ last product br, bi and wr are free and the next twiddle words (n1-n3)
@ are loaded into them.
        .macro  FWD_BF2 ar, ai, br, bi, wr, wi, wm, pa, pm, n1, n2, n3, lo=r0
        smull   \lo, \wi, \bi, \wi       @ b.im w.im
        .ifnb   \pa
        rsb     \pa, \pm, \pa, lsl #1
        .endif
        smlal   \lo, \wi, \br, \wr       @ + b.re w.re = t.re
        sub     \wi, \ar, \wi, lsl #17
        sub     \wi, \wi, \lo, lsr #15   @ b'.re = a.re - t.re
        smull   \lo, \wm, \br, \wm       @ b.re (-w.im)
        rsb     \ar, \wi, \ar, lsl #1   @ a'.re = 2a.re - b'.re
        smlal   \lo, \wm, \bi, \wr       @ + b.im w.re = t.im
        .ifnb   \n3
        ldmia   lr!, {\n1, \n2, \n3}
        .else
        .ifnb   \n1
        ldmia   lr!, {\n1, \n2}
        .endif
        .endif
        sub     \wm, \ai, \wm, lsl #17
        sub     \wm, \wm, \lo, lsr #15   @ b'.im
        .endm

@ The loop of the passes of spans 2 and 1 (1 and 2): two blocks of four
@ points per turn, blocks even; the end of the points on the stack. block is
@ FWD_LAST2_BLOCK or INV_FIRST2_BLOCK.
        .macro  PAIR1_LOOP name, block
FUNC \name
        push    {r4-r11, lr}
        add     r2, r0, r2, lsl #5
        mov     r12, r0
        mov     lr, r1
        push    {r2}
1:      \block
        \block
        ldr     r0, [sp]
        cmp     r12, r0
        bne     1b
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .size   \name, . - \name
        .endm

@ One block: x0 = r1/r2, x1 = r3/r4, x2 = r6/r7, x3 = r10/r11 in; out
@ x0 r1/r2, x1 r6/r7, x2 r8/r9, x3 r10/r11. Twiddle words per block:
@ {g: re, im, -im}, {g: im, -im} (re stays in r5), {2g + 1: re, im, -im},
@ {2g: re, im, -im}.
        .macro  FWD_LAST2_BLOCK
        ldmia   lr!, {r5, r8, r9}
        ldmia   r12, {r1, r2, r3, r4, r6, r7, r10, r11}
        FWD_BF2 r1, r2, r6, r7, r5, r8, r9, , , r6, r7
        FWD_BF2 r3, r4, r10, r11, r5, r6, r7, r2, r9, r5, r10, r11
        FWD_BF2 r8, r9, r6, r7, r5, r10, r11, r4, r7, r5, r6, r7
        FWD_BF2 r1, r2, r3, r4, r5, r6, r7, r9, r11
        rsb     r2, r7, r2, lsl #1
        stmia   r12!, {r1, r2, r6, r7, r8, r9, r10, r11}
        .endm

@ void az_fft_fwd_last2_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t blocks)
@ blocks even (two per loop turn); the end of the points on the stack.
        PAIR1_LOOP az_fft_fwd_last2_armv5e, FWD_LAST2_BLOCK

@ The stages of spans 8 and 4 together, in the same four-point blocks and
@ butterflies as the spans 2 and 1: x0..x3 = buf[16g + j + 4k], j < 4, the
@ twiddle words of group g as in those blocks (the four blocks of a group
@ read the same record). Points by LDRD/STRD at offsets from r12, so buf
@ must be 8-byte aligned. Registers: x0 = r2/r3, x1 = r4/r5, x2 = r6/r7,
@ x3 = r10/r11 in; out x0 r2/r3, x1 r6/r7, x2 r8/r9, x3 r10/r11; r1 the
@ twiddle's real part throughout, r0 the low accumulator word.
@ Loads of x0..x3 (register pairs p0..p3) at r12 + 8hk: at offsets for
@ h = 4, walking r12 up by 8h (LDRD's offsets reach 255 bytes) for h = 16.
        .macro  PAIR_LOADS h, p0, p1, p2, p3
        .if     \h == 4
        ldrd    \p0, [r12]
        ldrd    \p1, [r12, #32]
        ldrd    \p2, [r12, #64]
        ldrd    \p3, [r12, #96]
        .else
        ldrd    \p0, [r12], #(8 * \h)
        ldrd    \p1, [r12], #(8 * \h)
        ldrd    \p2, [r12], #(8 * \h)
        ldrd    \p3, [r12]
        .endif
        .endm

@ And the stores, r12 then at x0 + step.
        .macro  PAIR_STORES h, step, p0, p1, p2, p3
        .if     \h == 4
        strd    \p1, [r12, #32]
        strd    \p2, [r12, #64]
        strd    \p3, [r12, #96]
        .else
        strd    \p3, [r12], #-(8 * \h)
        strd    \p2, [r12], #-(8 * \h)
        strd    \p1, [r12], #-(8 * \h)
        .endif
        strd    \p0, [r12], #\step
        .endm

@ The loops of the paired passes, the same in both directions; block is
@ FWD_PAIR_BLOCK or INV_PAIR_BLOCK.
@ PAIR4_LOOP: the spans 8 and 4 (4 and 8), four blocks per group of 16
@ points, groups = the number of such groups; tw = the record of group 0.
        .macro  PAIR4_LOOP name, block
FUNC \name
        push    {r4-r11, lr}
        add     r2, r0, r2, lsl #7
        mov     r12, r0
        mov     lr, r1
        push    {r2}
1:      \block 4, 8, 1
        \block 4, 8, 1
        \block 4, 8, 1
        \block 4, 104, 0
        ldr     r0, [sp]
        cmp     r12, r0
        bne     1b
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .size   \name, . - \name
        .endm

@ PAIR16_LOOP: the spans 32 and 16 (16 and 32): the blocks of the spans 8 and
@ 4 with x0..x3 = buf[64g + j + 16k], j < 16, the sixteen blocks of a group
@ on its record. On the stack the end of the current group's run of x0 and
@ the end of the groups.
        .macro  PAIR16_LOOP name, block
FUNC \name
        push    {r4-r11, lr}
        add     r2, r0, r2, lsl #9
        add     r3, r0, #128
        mov     r12, r0
        mov     lr, r1
        push    {r2, r3}
1:      \block 16, 8, 1
        \block 16, 8, 1
        \block 16, 8, 1
        \block 16, 8, 1
        ldr     r0, [sp, #4]
        cmp     r12, r0
        bne     1b
        add     lr, lr, #44             @ the next group's record
        add     r12, r12, #384          @ and its first point
        add     r0, r0, #512
        str     r0, [sp, #4]
        ldr     r1, [sp]
        cmp     r12, r1
        bne     1b
        add     sp, sp, #8
        pop     {r4-r11, pc}
        .size   \name, . - \name
        .endm

        .macro  FWD_PAIR_BLOCK h, step, back
        ldmia   lr!, {r1, r8, r9}
        PAIR_LOADS \h, "r2, r3", "r4, r5", "r6, r7", "r10, r11"
        FWD_BF2 r2, r3, r6, r7, r1, r8, r9, , , r6, r7
        FWD_BF2 r4, r5, r10, r11, r1, r6, r7, r3, r9, r1, r10, r11
        FWD_BF2 r8, r9, r6, r7, r1, r10, r11, r5, r7, r1, r6, r7
        FWD_BF2 r2, r3, r4, r5, r1, r6, r7, r9, r11
        rsb     r3, r7, r3, lsl #1
        PAIR_STORES \h, \step, "r2, r3", "r6, r7", "r8, r9", "r10, r11"
        .if     \back
        sub     lr, lr, #44             @ the group's record again
        .endif
        .endm

@ void az_fft_fwd_pair4_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups)
@ tw = the record of group 0 (az_fft_fwd_last2_armv5e's layout).
        PAIR4_LOOP az_fft_fwd_pair4_armv5e, FWD_PAIR_BLOCK

@ void az_fft_fwd_pair16_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups)
        PAIR16_LOOP az_fft_fwd_pair16_armv5e, FWD_PAIR_BLOCK

@ --- inverse (decimation in frequency): a' = a + b, b' = (a - b) w ---

@ a' = a + b into r6/r7, d = a' - 2b into r8/r9.
        .macro  INV_SUMS
        add     r6, r6, r8
        sub     r8, r6, r8, lsl #1
        add     r7, r7, r9
        sub     r9, r7, r9, lsl #1
        .endm

@ b' = the two accumulators >> 15, low words.
        .macro  INV_OUT
        mov     r8, r11, lsl #17
        orr     r8, r8, r10, lsr #15
        mov     r9, lr, lsl #17
        orr     r9, r9, r12, lsr #15
        .endm

        .macro  INV_BUTTERFLY kind
        ldmia   r0, {r6, r7}
        ldmia   r1, {r8, r9}
        INV_SUMS
        .ifc    \kind, general
        smull   r10, r11, r8, r3        @ re = d.re w.re + d.im (-w.im)
        smull   r12, lr, r8, r4         @ im = d.re w.im + d.im w.re
        smlal   r10, r11, r9, r5
        smlal   r12, lr, r9, r3
        .endif
        .ifc    \kind, unit0
        smull   r10, r11, r8, r3        @ d 32767
        smull   r12, lr, r9, r3
        .endif
        .ifc    \kind, unit1
        smull   r10, r11, r9, r5        @ re = d.im (-32767)
        smull   r12, lr, r8, r3         @ im = d.re 32767
        .endif
        INV_OUT
        stmia   r0!, {r6, r7}
        stmia   r1!, {r8, r9}
        .endm

@ void az_fft_inv_run_armv5e(ComplexQ31 *a, int32_t h, const int32_t *w3)
FUNC az_fft_inv_run_armv5e
        RUN_ENTRY general
1:      INV_BUTTERFLY general
        INV_BUTTERFLY general
        INV_BUTTERFLY general
        INV_BUTTERFLY general
        cmp     r0, r2
        bne     1b
        pop     {r4-r11, pc}
        .size   az_fft_inv_run_armv5e, . - az_fft_inv_run_armv5e

@ void az_fft_inv_unit0_armv5e(ComplexQ31 *a, int32_t h)
FUNC az_fft_inv_unit0_armv5e
        RUN_ENTRY unit
1:      INV_BUTTERFLY unit0
        INV_BUTTERFLY unit0
        INV_BUTTERFLY unit0
        INV_BUTTERFLY unit0
        cmp     r0, r2
        bne     1b
        pop     {r4-r11, pc}
        .size   az_fft_inv_unit0_armv5e, . - az_fft_inv_unit0_armv5e

@ void az_fft_inv_unit1_armv5e(ComplexQ31 *a, int32_t h)
FUNC az_fft_inv_unit1_armv5e
        RUN_ENTRY unit
1:      INV_BUTTERFLY unit1
        INV_BUTTERFLY unit1
        INV_BUTTERFLY unit1
        INV_BUTTERFLY unit1
        cmp     r0, r2
        bne     1b
        pop     {r4-r11, pc}
        .size   az_fft_inv_unit1_armv5e, . - az_fft_inv_unit1_armv5e

        GROUPS_FUNC az_fft_inv_groups4_armv5e, INV_BUTTERFLY, 4, 6
        GROUPS_FUNC az_fft_inv_groups8_armv5e, INV_BUTTERFLY, 8, 7
        GROUPS_FUNC az_fft_inv_groups16_armv5e, INV_BUTTERFLY, 16, 8

@ The last two stages (spans 128 and 256), all unit twiddles, in blocks of
@ x0..x3 = buf[j + 128 k], j < 128, in registers: span 128 pairs x0/x1 with
@ (32767, 0) and x2/x3 with (0, 32767), span 256 pairs x0/x2 and x1/x3.
@ Registers as in the forward blocks of spans 256 and 128.
@
@ One butterfly: a' = a + b in (ar, ai), d = a - b; b' = d 32767 in
@ (hi, br) (unit0) or d (0, 32767) in (hi, bi) (unit1). fa/fb, when given,
@ are the next butterfly's real pair whose sums fill an interlock (that
@ butterfly then has own=0).
        .macro  INV_UBF ar, ai, br, bi, hi, kind, own, fa, fb
        .if     \own
        add     \ar, \ar, \br
        sub     \br, \ar, \br, lsl #1   @ d.re
        .endif
        .ifc    \kind, unit0
        smull   r0, \hi, \br, r10       @ re = d.re 32767
        add     \ai, \ai, \bi
        sub     \bi, \ai, \bi, lsl #1   @ d.im
        mov     \hi, \hi, lsl #17
        orr     \hi, \hi, r0, lsr #15
        smull   r0, \br, \bi, r10       @ im = d.im 32767
        .ifnb   \fa
        add     \fa, \fa, \fb
        sub     \fb, \fa, \fb, lsl #1
        .endif
        mov     \br, \br, lsl #17
        orr     \br, \br, r0, lsr #15
        .else
        add     \ai, \ai, \bi
        sub     \bi, \ai, \bi, lsl #1   @ d.im
        smull   r0, \hi, \bi, r11       @ re = d.im (-32767)
        .ifnb   \fa
        add     \fa, \fa, \fb
        sub     \fb, \fa, \fb, lsl #1
        .endif
        mov     \hi, \hi, lsl #17
        orr     \hi, \hi, r0, lsr #15
        smull   r0, \bi, \br, r10       @ im = d.re 32767
        mov     \bi, \bi, lsl #17
        orr     \bi, \bi, r0, lsr #15
        .endif
        .endm

@ void az_fft_inv_last2_armv5e(ComplexQ31 *buf)
FUNC az_fft_inv_last2_armv5e
        push    {r4-r11, lr}
        mov     r12, r0
        add     lr, r0, #2048
        add     r0, r0, #1024
        push    {r0}                    @ end of x0
        mov     r10, #0x8000
        sub     r10, r10, #1
        rsb     r11, r10, #0
1:      .rept   2
        ldmia   r12, {r2, r3}
        ldr     r4, [r12, #1024]
        ldr     r5, [r12, #1028]
        ldmia   lr, {r8, r9}
        ldr     r6, [lr, #1024]
        ldr     r7, [lr, #1028]
        INV_UBF r2, r3, r4, r5, r1, unit0, 1, r8, r6    @ x0/x1: x1 -> r1/r4
        INV_UBF r8, r9, r6, r7, r5, unit1, 0, r2, r8    @ x2/x3: x3 -> r5/r7
        INV_UBF r2, r3, r8, r9, r6, unit0, 0            @ x0/x2: x2 -> r6/r8
        INV_UBF r1, r4, r5, r7, r9, unit0, 1            @ x1/x3: x3 -> r9/r5
        str     r1, [r12, #1024]
        str     r4, [r12, #1028]
        stmia   r12!, {r2, r3}
        str     r9, [lr, #1024]
        str     r5, [lr, #1028]
        stmia   lr!, {r6, r8}
        .endr
        ldr     r0, [sp]
        cmp     r12, r0
        bne     1b
        add     sp, sp, #4
        pop     {r4-r11, pc}
        .size   az_fft_inv_last2_armv5e, . - az_fft_inv_last2_armv5e

@ The first two stages (spans 1 and 2) in blocks of four consecutive points
@ held in registers: span 1 pairs x0/x1 with twiddle 2g and x2/x3 with
@ 2g + 1, span 2 pairs x1/x3, then x0/x2, both with twiddle g. Registers as
@ in the forward blocks.
@
@ One butterfly, a = (ar, ai), b = (br, bi), twiddle (wr, wi, wm = -w.im):
@ a' = a + b in (ar, ai), d = a - b in (br, bi), b' = d w in (wm, wi).
@ With own=0 the real sums were formed earlier; fa/fb, when given, are
@ another butterfly's real pair whose sums fill the multiply interlocks.
@ open=1 leaves b'.re as its accumulator (wm high word, lo low word) for the
@ next butterfly, whose acc=1 takes that b.re in its real sums directly
@ (three operations instead of the two of b'.re and its two sums).
        .macro  INV_BF2 ar, ai, br, bi, wr, wi, wm, own, fa, fb, n1, n2, n3, lo=r0, open=0, acc=0
        .if     \acc
        sub     \br, \ar, \br, lsl #17
        sub     \br, \br, \lo, lsr #15   @ d.re = a.re - b.re, b.re still in its accumulator
        rsb     \ar, \br, \ar, lsl #1   @ a'.re = 2a.re - d.re
        .elseif \own
        add     \ar, \ar, \br
        sub     \br, \ar, \br, lsl #1   @ d.re
        .endif
        smull   \lo, \wi, \br, \wi       @ d.re w.im
        add     \ai, \ai, \bi
        sub     \bi, \ai, \bi, lsl #1   @ d.im
        smlal   \lo, \wi, \bi, \wr       @ + d.im w.re
        .ifnb   \fa
        add     \fa, \fa, \fb
        .endif
        mov     \wi, \wi, lsl #17
        orr     \wi, \wi, \lo, lsr #15   @ b'.im
        smull   \lo, \wm, \bi, \wm       @ d.im (-w.im)
        .ifnb   \fa
        sub     \fb, \fa, \fb, lsl #1
        .endif
        smlal   \lo, \wm, \br, \wr       @ + d.re w.re
        .ifnb   \n3
        ldmia   lr!, {\n1, \n2, \n3}
        .else
        .ifnb   \n1
        ldmia   lr!, {\n1, \n2}
        .endif
        .endif
        .if     \open == 0
        mov     \wm, \wm, lsl #17
        orr     \wm, \wm, \lo, lsr #15   @ b'.re
        .endif
        .endm

@ One block: x0 = r1/r2, x1 = r5/r6, x2 = r7/r8, x3 = r9/r10 in; out
@ x0 r1/r2, x1 r3/r4, x2 r5/r6, x3 r9/r10. Twiddle words per block:
@ {2g: -im, im, re}, {2g + 1: -im, im, re}, {g: -im, im, re}, {g: -im, im}
@ (re stays in r11).
        .macro  INV_FIRST2_BLOCK
        ldmia   lr!, {r3, r4, r11}
        ldmia   r12, {r1, r2, r5, r6, r7, r8, r9, r10}
        INV_BF2 r1, r2, r5, r6, r11, r4, r3, 1, r7, r9, r5, r6, r11
        INV_BF2 r7, r8, r9, r10, r11, r6, r5, 0, r1, r7, r9, r10, r11, open=1
        INV_BF2 r3, r4, r5, r6, r11, r10, r9, 1, , , r5, r6, acc=1
        INV_BF2 r1, r2, r7, r8, r11, r6, r5, 0
        stmia   r12!, {r1, r2, r3, r4, r5, r6, r9, r10}
        .endm

@ void az_fft_inv_first2_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t blocks)
@ blocks even (two per loop turn); the end of the points on the stack.
        PAIR1_LOOP az_fft_inv_first2_armv5e, INV_FIRST2_BLOCK

@ The stages of spans 4 and 8 together, in the blocks and butterflies of
@ the spans 1 and 2: x0..x3 = buf[16g + j + 4k], j < 4, the twiddle words
@ of group g as there (read four times). LDRD/STRD: buf 8-byte aligned.
@ Registers: x0 = r8/r9, x1 = r2/r3, x2 = r10/r11, x3 = r4/r5 in; out x0
@ r8/r9, x1 r0/r1, x2 r2/r3, x3 r4/r5; r7 the twiddle's real part, r6 the
@ low accumulator word.
        .macro  INV_PAIR_BLOCK h, step, back
        ldmia   lr!, {r0, r1, r7}
        PAIR_LOADS \h, "r8, r9", "r2, r3", "r10, r11", "r4, r5"
        INV_BF2 r8, r9, r2, r3, r7, r1, r0, 1, r10, r4, r2, r3, r7, lo=r6
        INV_BF2 r10, r11, r4, r5, r7, r3, r2, 0, r8, r10, r4, r5, r7, lo=r6, open=1
        INV_BF2 r0, r1, r2, r3, r7, r5, r4, 1, , , r2, r3, lo=r6, acc=1
        INV_BF2 r8, r9, r10, r11, r7, r3, r2, 0, lo=r6
        PAIR_STORES \h, \step, "r8, r9", "r0, r1", "r2, r3", "r4, r5"
        .if     \back
        sub     lr, lr, #44
        .endif
        .endm

@ void az_fft_inv_pair4_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups)
@ tw = the record of group 0 (az_fft_inv_first2_armv5e's layout).
        PAIR4_LOOP az_fft_inv_pair4_armv5e, INV_PAIR_BLOCK

@ void az_fft_inv_pair16_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups)
        PAIR16_LOOP az_fft_inv_pair16_armv5e, INV_PAIR_BLOCK

        .section .note.GNU-stack, "", %progbits
