// kernels.h - the one list of the chain's hot kernels and of their forms.
//
// Everything that knows the kernels follows from these lists: the selection
// record (fast_forms.h), the declarations of every form, the tests that hold
// each form to its portable kernel, the fuzz target, the benchmarks and the
// instruction-count driver.
//
// AZ_KERNELS names each kernel once: X(stem, return type, (parameters),
// portable form). The record member is the stem; the portable form is
// az::stem_portable, or the exported function where the kernel is one.
//
// The forms of one instruction set are one tier. AZ_TIERS lists this
// build's tiers in ladder order, each T(isa, runs) with the condition under
// which the CPU runs it; a tier takes the forms of the tiers below it and
// replaces the kernels its own list AZ_FORMS_<isa> names, F(isa, stem) for
// the function az::stem_isa, defined in stem's folder in a file named for
// the instruction set (fft_avx2.cpp, mix_armv5e.cpp, ...). F(portable,
// stem) in a tier's list takes the portable kernel back where it beats the
// form of a tier below; F(fused, limiter) is the copy-free C++ limiter of
// limiter_fused.h, a form of the ARM tiers.
//
// A new instruction set (ARMv7 NEON, WebAssembly SIMD128, ...) adds its
// tier: one T(isa, runs) in AZ_TIERS of its architecture, after the tiers it
// builds on, and one list AZ_FORMS_<isa>; each of its forms then is one line
// of that list and its own file. The selection, the tests, the fuzz target
// and the benchmarks take the new tier from here.
#ifndef AZ_KERNELS_H
#define AZ_KERNELS_H

#include <cstdint>

#include "tovelin_audiozoom.h"

// clang-format off
#define AZ_KERNELS(X)                                                                                         \
    /* Analysis windowing of 256 samples of each channel into one complex half frame: (x win) >> 37, Q31    \
       window. */                                                                                              \
    X(fill, void, (const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win),            \
      az_fill_cpxbuf)                                                                                          \
    /* Forward radix-2 DIT transform of n points in place, bit-reversed output: 32-bit words, Q15 twiddles,   \
       no scaling. */                                                                                          \
    X(fft_forward, void, (ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle), az_fft_radix2_dit_sp)       \
    /* Inverse radix-2 DIF transform, bit-reversed input, gain n. */                                          \
    X(fft_inverse, void, (ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle), az_ifft_radix2_dif_sp)      \
    /* Bit-reversal permutation of n elements (the table is not read). */                                     \
    X(bit_reverse, void, (ComplexQ31 *buf, int32_t n, const int32_t *table), az_bit_rev)                      \
    /* Split of the transform of left + j right (natural order, in Z) into the complete left (Z) and right    \
       (Y) spectra. */                                                                                         \
    X(split, void, (ComplexQ31 *Z, ComplexQ31 *Y), az_doubleDFT)                                              \
    /* Completion of the three spectra: bins 0..256 >> 3, bins 257..511 the conjugates of bins 255..1. */     \
    X(cpx_conj, void, (ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3), az_get_cpx_conj)                      \
    /* Overlap-add of the inverse frame with the Q31 synthesis window into one or two outputs and            \
       histories. */                                                                                           \
    X(overlap_add, void, (int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,                        \
                          const ComplexQ31 *spectrum, const int32_t *win),                                     \
      az_overlabadd)                                                                                           \
    /* Direct/ambient separation of one frame: bins 0..256 of the centre spectrum from the two channel        \
       spectra, Q31 gains, output scale st->out_scale. */                                                     \
    X(separation, void, (AzCntrState *st, const AzTableSet *tables), az::separation_portable)                 \
    /* The 100 Hz high-pass of the three channels, n samples each: 16-bit values in 32-bit words, Q30         \
       coefficients; ch[c] filtered with st[c] as Tavo_BQ_narrow_sh2sh does. Three distinct arrays and        \
       sections, so a form may run them side by side. */                                                      \
    X(highpass3, void, (int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]), \
      az::highpass3_portable)                                                                                  \
    /* The zoom mix of n samples in 16-bit units, in place: left and right become the single-precision        \
       ambience x ambient gain + centre x centre gain, truncated toward zero, saturated to 16 bits. */        \
    X(mix_block, void, (int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,      \
                        float ambient_gain),                                                                   \
      az::mix_block_portable)                                                                                  \
    /* The mix of inputs already bounded to 16-bit values (the chain's, after the high-pass saturated them):   \
       the same result; a form may rely on |x| <= 32768 and skip checking the block. */                       \
    X(mix_block16, void, (int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,    \
                          float ambient_gain),                                                                 \
      az::mix_block16_portable)                                                                                \
    /* The look-ahead limiter of one block, n (even, <= 256) samples of left and right at x * 8192, pair 0   \
       or 1, Q15 window. */                                                                                    \
    X(limiter, void, (AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,        \
                      int32_t pair),                                                                           \
      az::limiter_portable)                                                                                    \
    /* Headroom: left and right >> shift (arithmetic), shift 0..31, in place. */                             \
    X(shift_right_pair, void, (int32_t *left, int32_t *right, int32_t len, int shift),                        \
      az::shift_right_pair_portable)                                                                           \
    /* One channel >> shift (arithmetic), shift 0..31. */                                                    \
    X(shift_right, void, (int32_t *x, int32_t len, int shift), az::shift_right_portable)                      \
    /* Headroom compensation: left and right << shift (bits above bit 31 lost), shift 0..31. */              \
    X(shift_left_pair, void, (int32_t *left, int32_t *right, int32_t len, int shift),                         \
      az::shift_left_pair_portable)                                                                            \
    /* One channel << shift (bits above bit 31 lost), shift 0..31. */                                        \
    X(shift_left, void, (int32_t *x, int32_t len, int shift), az::shift_left_portable)                        \
    /* Stages 5 to 7 in one pass: each sample of left and right swapped through its 256-word ring at idx,    \
       the centre subtracted from the delayed sample (wrapping), the difference and the centre (into cntr)    \
       to 16-bit units (>> 16); idx in 0..255, returns the new ring index. */                                 \
    X(delay_subtract_to16, int32_t, (int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,      \
                                     int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n),               \
      az::delay_subtract_to16_portable)                                                                        \
    /* Stages 12 and 13 of left and right: (x << 3) >> 16, the headroom restored (bits above bit 31 lost)    \
       and the output units taken. */                                                                          \
    X(restore_to_output, void, (int32_t *left, int32_t *right, int32_t n), az::restore_to_output_portable)    \
    /* The processing call's n interleaved 16-bit host frames to Q31 words: left[i] = src[2i] << 16,         \
       right[i] = src[2i + 1] << 16. */                                                                        \
    X(from_host16, void, (const int16_t *src, int32_t *left, int32_t *right, int32_t n),                      \
      az::from_host16_portable)                                                                                \
    /* And back: dst[2i] and dst[2i + 1] the low 16 bits of left[i] and right[i]. */                         \
    X(to_host16, void, (const int32_t *left, const int32_t *right, int16_t *dst, int32_t n),                  \
      az::to_host16_portable)

// The tiers of each architecture, lowest first; the portable kernels are
// the tier below them all. A build with AZ_FAST_FORMS=OFF has none.
#if defined(AZ_X86_FAST_FORMS)
#define AZ_TIERS(T) T(avx2, __builtin_cpu_supports("avx2"))
#elif defined(AZ_ARMV7_FAST_FORMS)
#define AZ_TIERS(T) T(armv5e, true) T(neon, true)
#elif defined(AZ_ARMV5E_FAST_FORMS)
#define AZ_TIERS(T) T(armv5e, true)
#elif defined(AZ_NEON_FAST_FORMS)
#define AZ_TIERS(T) T(neon, true)
#elif defined(AZ_WASM_SIMD_FAST_FORMS)
// The library's SIMD build for WebAssembly: an engine checks SIMD when it
// compiles the module, and the package loads the portable build where it
// lacks it, so the tier runs wherever this build is loaded.
#define AZ_TIERS(T) T(wasm, true)
#else
#define AZ_TIERS(T)
#endif

// x86-64 AVX2 (src/*/*_avx2.cpp), taken where the CPU has AVX2.
#define AZ_FORMS_avx2(F)                                                                                       \
    F(avx2, fill) F(avx2, fft_forward) F(avx2, fft_inverse) F(avx2, bit_reverse) F(avx2, split)                \
    F(avx2, cpx_conj) F(avx2, overlap_add) F(avx2, separation) F(avx2, highpass3) F(avx2, mix_block)           \
    F(avx2, mix_block16) F(avx2, limiter) F(avx2, shift_right_pair) F(avx2, shift_left_pair)                   \
    F(avx2, shift_left) F(avx2, delay_subtract_to16) F(avx2, restore_to_output) F(avx2, from_host16)           \
    F(avx2, to_host16)

// 32-bit ARM with the ARMv5TE DSP multiplies (src/*/*_armv5e.cpp, *_armv5e.S).
#define AZ_FORMS_armv5e(F)                                                                                     \
    F(armv5e, fill) F(armv5e, fft_forward) F(armv5e, fft_inverse) F(armv5e, bit_reverse) F(armv5e, split)      \
    F(armv5e, cpx_conj) F(armv5e, overlap_add) F(armv5e, separation) F(armv5e, highpass3)                      \
    F(armv5e, mix_block) F(armv5e, mix_block16) F(armv5e, limiter) F(armv5e, shift_right_pair)                 \
    F(armv5e, shift_left_pair) F(armv5e, shift_left) F(armv5e, delay_subtract_to16)                            \
    F(armv5e, restore_to_output) F(armv5e, from_host16) F(armv5e, to_host16)

#if defined(AZ_ARMV7_FAST_FORMS)
// ARMv7-A NEON (src/*/*_neon.cpp through neon_armv7.h) over the ARMv5TE
// tier, per kernel the fastest form in Thumb-2 (instructions per call under
// scripts/icount.sh armv7): the ARMv5TE bit reversal stays; the host
// conversion is the portable loop, which GCC vectorises with NEON itself,
// beating both the ARMv5TE and the NEON form.
#define AZ_FORMS_neon(F)                                                                                       \
    F(neon, fill) F(neon, fft_forward) F(neon, fft_inverse) F(neon, split) F(neon, cpx_conj)                   \
    F(neon, overlap_add) F(neon, separation) F(neon, highpass3) F(neon, mix_block) F(neon, mix_block16)        \
    F(neon, limiter) F(neon, shift_right_pair) F(neon, shift_left_pair) F(neon, shift_left)                    \
    F(neon, delay_subtract_to16) F(neon, restore_to_output) F(portable, from_host16) F(portable, to_host16)
#else
// AArch64 Advanced SIMD (src/*/*_neon.cpp); the limiter is the fused C++
// one (limiter_fused.cpp), which the compiler vectorises into fewer
// instructions and modelled Cortex-A55 cycles than the NEON form.
#define AZ_FORMS_neon(F)                                                                                       \
    F(neon, fill) F(neon, fft_forward) F(neon, fft_inverse) F(neon, bit_reverse) F(neon, split)                \
    F(neon, cpx_conj) F(neon, overlap_add) F(neon, separation) F(neon, highpass3) F(neon, mix_block)           \
    F(neon, mix_block16) F(fused, limiter) F(neon, shift_right_pair) F(neon, shift_left_pair)                  \
    F(neon, shift_left) F(neon, delay_subtract_to16) F(neon, restore_to_output) F(neon, from_host16)           \
    F(neon, to_host16)
#endif
// WebAssembly SIMD128 (src/*/*_wasm.cpp).
#define AZ_FORMS_wasm(F)                                                                                       \
    F(wasm, fill) F(wasm, fft_forward) F(wasm, fft_inverse) F(wasm, bit_reverse) F(wasm, split)                \
    F(wasm, cpx_conj) F(wasm, overlap_add) F(wasm, separation) F(wasm, highpass3) F(wasm, limiter)             \
    F(wasm, mix_block) F(wasm, mix_block16) F(wasm, shift_right_pair) F(wasm, shift_left_pair)                 \
    F(wasm, shift_left) F(wasm, delay_subtract_to16) F(wasm, restore_to_output) F(wasm, from_host16)           \
    F(wasm, to_host16)
// clang-format on

namespace az {

// Each kernel's signature, az::kernel::stem, the type of all its forms.
namespace kernel {
#define AZ_KERNEL_SIGNATURE(stem, ret, params, portable) using stem = ret params;
AZ_KERNELS(AZ_KERNEL_SIGNATURE)
#undef AZ_KERNEL_SIGNATURE
}  // namespace kernel

// The portable kernels that are not exported functions (those are declared
// in tovelin_audiozoom.h). The portable column of AZ_KERNELS names them.
kernel::separation separation_portable;
kernel::highpass3 highpass3_portable;
kernel::mix_block mix_block_portable;
kernel::mix_block16 mix_block16_portable;
kernel::limiter limiter_portable;
kernel::shift_right_pair shift_right_pair_portable;
kernel::shift_right shift_right_portable;
kernel::shift_left_pair shift_left_pair_portable;
kernel::shift_left shift_left_portable;
kernel::delay_subtract_to16 delay_subtract_to16_portable;
kernel::restore_to_output restore_to_output_portable;
kernel::from_host16 from_host16_portable;
kernel::to_host16 to_host16_portable;

// The forms of this build's tiers, az::stem_isa.
#define AZ_FORM_DECLARATION(isa, stem) kernel::stem stem##_##isa;
#define AZ_TIER_DECLARATIONS(isa, runs) AZ_FORMS_##isa(AZ_FORM_DECLARATION)
AZ_TIERS(AZ_TIER_DECLARATIONS)
#undef AZ_TIER_DECLARATIONS
#undef AZ_FORM_DECLARATION

}  // namespace az

#endif  // AZ_KERNELS_H
