// fast_forms.h - the one place where the chain's hot kernels are selected.
//
// Each member has the signature of its portable kernel and computes exactly
// what it computes, bit for bit, on every input (the tests compare them on
// random and extreme words). A fast form sits beside its portable kernel in
// a file named for its instruction set (fft_armv5e.S, mix_armv5e.cpp,
// fft_neon.cpp, fft_avx2.cpp, ...). The record is filled once, when the
// library is loaded: ARM targets take the forms their build holds (ARMv5TE,
// AArch64 NEON, the WebAssembly SIMD build); x86-64 takes the AVX2 forms
// where the CPU has AVX2; the
// environment variable AZ_PORTABLE=1 or a build with AZ_FAST_FORMS=OFF
// keeps the portable kernels. Internal to the library; nothing here is
// exported.
#ifndef AZ_FAST_FORMS_H
#define AZ_FAST_FORMS_H

#include <cstdint>

#include "api/api.h"
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "tovelin_audiozoom.h"

struct AzFastForms {
    // Analysis windowing of 256 samples of each channel into one complex
    // half frame: (x win) >> 37, Q31 window (az_fill_cpxbuf).
    void (*fill)(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
    // Forward radix-2 DIT transform of n points in place, bit-reversed
    // output (az_fft_radix2_dit_sp): 32-bit words, Q15 twiddles, no scaling.
    void (*fft_forward)(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
    // Inverse radix-2 DIF transform, bit-reversed input, gain n
    // (az_ifft_radix2_dif_sp).
    void (*fft_inverse)(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
    // Bit-reversal permutation of n elements (az_bit_rev; table not read).
    void (*bit_reverse)(ComplexQ31 *buf, int32_t n, const int32_t *table);
    // Split of the transform of left + j right (natural order, in Z) into
    // the complete left (Z) and right (Y) spectra (az_doubleDFT).
    void (*split)(ComplexQ31 *Z, ComplexQ31 *Y);
    // Completion of the three spectra: bins 0..256 >> 3, bins 257..511 the
    // conjugates of bins 255..1 (az_get_cpx_conj).
    void (*cpx_conj)(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
    // Overlap-add of the inverse frame with the Q31 synthesis window into
    // one or two outputs and histories (az_overlabadd).
    void (*overlap_add)(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                        const int32_t *win);
    // Direct/ambient separation of one frame: bins 0..256 of the centre
    // spectrum from the two channel spectra, Q31 gains, output scale
    // st->out_scale (az_direct_ambient_seperation_proc).
    void (*separation)(AzCntrState *st, const AzTableSet *tables);
    // The 100 Hz high-pass of the three channels, n samples each: 16-bit
    // values in 32-bit words, Q30 coefficients; the same as
    // Tavo_BQ_narrow_sh2sh on ch[0] with st[0], ch[1] with st[1] and ch[2]
    // with st[2]; three distinct arrays and sections (so they are
    // independent, and a fast form may run them side by side).
    void (*highpass3)(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
    // The zoom mix of n samples in 16-bit units, in place (az::mix_block):
    // left and right become the single-precision ambience x ambient gain +
    // centre x centre gain, truncated toward zero, saturated to 16 bits.
    void (*mix_block)(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain);
    // The look-ahead limiter of one block, n (even, <= 256) samples of left
    // and right at x * 8192, pair 0 or 1, Q15 window (az::limit_block).
    void (*limiter)(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                    int32_t pair);
    // The chain's word passes, in place, defaulting to the portable loops:
    // headroom x >> shift and x << shift of left and right (shifts 0..31),
    // x >> shift and x << shift of one channel, stages 5 to 7 (delay rings, centre
    // subtraction, to 16-bit units) and stages 12 and 13 ((x << 3) >> 16).
    void (*shift_right_pair)(int32_t *left, int32_t *right, int32_t len, int shift) = az::shift_right_pair;
    void (*shift_right)(int32_t *x, int32_t len, int shift) = az::shift_right;
    void (*shift_left_pair)(int32_t *left, int32_t *right, int32_t len, int shift) = az::shift_left_pair;
    void (*shift_left)(int32_t *x, int32_t len, int shift) = az::shift_left;
    int32_t (*delay_subtract_to16)(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                   int32_t *ring_l, int32_t *ring_r, int32_t idx,
                                   int32_t n) = az::delay_subtract_to16;
    void (*restore_to_output)(int32_t *left, int32_t *right, int32_t n) = az::restore_to_output;
    // The processing call's 16-bit host frames to Q31 words of left and
    // right and back (az::from_host16, az::to_host16).
    void (*from_host16)(const int16_t *src, int32_t *left, int32_t *right, int32_t n) = az::from_host16;
    void (*to_host16)(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) = az::to_host16;
    // Instruction set of the selected forms: "armv5e", "neon", "avx2",
    // "wasm_simd128" or "portable".
    const char *isa;
};

// The forms the chain calls.
const AzFastForms &az_fast_forms() noexcept;

// Tests and benchmarks: true selects the portable kernels, false the fastest
// forms this build and CPU allow (whatever AZ_PORTABLE said at load). Not
// thread-safe; never called on the processing path.
void az_select_portable_forms(bool portable) noexcept;

#endif  // AZ_FAST_FORMS_H
