// fast_forms_isa.h - the instruction-set forms the fast-form record can
// select, declared once for the selection (fast_forms.cpp) and for the files
// that define them. Each computes exactly what its portable kernel computes.
#ifndef AZ_FAST_FORMS_ISA_H
#define AZ_FAST_FORMS_ISA_H

#include <cstdint>

#include "tovelin_audiozoom.h"

namespace az {

#if defined(AZ_ARMV5E_FAST_FORMS)
// ARMv5TE forms (src/*/*_armv5e.*), each equal to its portable kernel.
void fft_forward_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
// Takes its input in bit-reversed order, so a spectrum held in natural order must be permuted
// first. The gain is n: a forward and inverse pair returns the signal multiplied by n, and the
// caller must leave headroom for it.
void fft_inverse_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
// Bin k above 256 is the conjugate of bin 512 - k: bin 257 comes from bin 255 and bin 511 from bin
// 1.
void cpx_conj_armv5e(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void fill_armv5e(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
void overlap_add_armv5e(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                        const int32_t *win);
// Z must already be in natural order, so the bit reversal has to run between the forward transform
// and this call.
void split_armv5e(ComplexQ31 *Z, ComplexQ31 *Y);
// Swaps each element with the one at its mirrored index: for n = 8, index 1 (001) trades places
// with index 4 (100).
void bit_reverse_armv5e(ComplexQ31 *buf, int32_t n, const int32_t *table);
void highpass3_armv5e(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
void separation_armv5e(AzCntrState *st, const AzTableSet *tables);
void mix_block_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain);
// The shift rounds toward minus infinity, so -5 >> 1 gives -3, not -2.
void shift_right_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_armv5e(int32_t *x, int32_t len, int shift);
// The returned index is the idx of the next block; at 255 one more sample wraps it to 0.
int32_t delay_subtract_to16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                   int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n);
// Undoes the limiter's x * 8192 scale: a sample of 1 arrives as 8192, becomes 65536 after << 3 and
// 1 again after >> 16.
void restore_to_output_armv5e(int32_t *left, int32_t *right, int32_t n);
void from_host16_armv5e(const int16_t *src, int32_t *left, int32_t *right, int32_t n);
void to_host16_armv5e(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n);
#endif

#if defined(AZ_NEON_FAST_FORMS)
// AArch64 forms (src/*/*_neon.cpp), each equal to its portable kernel.
void fft_forward_neon(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_neon(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fill_neon(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
void cpx_conj_neon(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void overlap_add_neon(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                      const int32_t *win);
void separation_neon(AzCntrState *st, const AzTableSet *tables);
// The three channels may be filtered side by side, so neither the arrays nor the states may be
// shared between them.
void highpass3_neon(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
void split_neon(ComplexQ31 *Z, ComplexQ31 *Y);
int32_t delay_subtract_to16_neon(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n);
void mix_block_neon(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain);
// The record's member is named limiter, not limit_block; on AArch64 the tier list fills it with
// limiter_fused.
void limit_block_neon(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                      int32_t pair);
void shift_right_pair_neon(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_pair_neon(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_neon(int32_t *x, int32_t len, int shift);
void restore_to_output_neon(int32_t *left, int32_t *right, int32_t n);
#endif

#if defined(AZ_X86_FAST_FORMS)
// x86-64 AVX2 forms (src/*/*_avx2.cpp), each equal to its portable kernel.
void fill_avx2(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
void fft_forward_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void bit_reverse_avx2(ComplexQ31 *buf, int32_t n, const int32_t *table);
void split_avx2(ComplexQ31 *Z, ComplexQ31 *Y);
void cpx_conj_avx2(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void overlap_add_avx2(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                      const int32_t *win);
void separation_avx2(AzCntrState *st, const AzTableSet *tables);
void highpass3_avx2(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
// Inputs are not assumed to fit 16 bits, unlike those of mix_block16. Rounding has to match the
// portable kernel: fusing a multiply and an add that it keeps apart could change the last bit.
void mix_block_avx2(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain);
void limit_block_avx2(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                      int32_t pair);
int32_t delay_subtract_to16_avx2(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n);
// A changed parameter list here would declare an overload beside the one kernels.h derives from
// the kernel's signature, not raise an error, so both must change together.
void shift_right_pair_avx2(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_pair_avx2(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_avx2(int32_t *x, int32_t len, int shift);
void restore_to_output_avx2(int32_t *left, int32_t *right, int32_t n);
void from_host16_avx2(const int16_t *src, int32_t *left, int32_t *right, int32_t n);
// Keeps the low 16 bits without saturating: 32768 would come out as -32768, so samples must be in
// range beforehand.
void to_host16_avx2(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n);
#endif

#if defined(AZ_WASM_SIMD_FAST_FORMS)
// WebAssembly SIMD forms (src/*/*_wasm.cpp), each equal to its portable kernel.
void fft_forward_wasm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
// The other forms of this tier are declared through AZ_FORMS_wasm in kernels.h.
void fft_inverse_wasm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
#endif

}  // namespace az

#endif  // AZ_FAST_FORMS_ISA_H
