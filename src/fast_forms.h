// fast_forms.h - the one place where the chain's hot kernels are selected.
//
// Each member computes exactly what its portable kernel computes, bit for
// bit, on every input (the tests compare them on random and extreme words).
// The record is filled once, when the library is loaded: on x86-64 with the
// AVX2 forms where the CPU has AVX2, otherwise (and with the environment
// variable AZ_PORTABLE=1 or a build with AZ_FAST_FORMS=OFF) with the
// portable kernels. Internal to the library; nothing here is exported.
#ifndef AZ_FAST_FORMS_H
#define AZ_FAST_FORMS_H

#include <cstdint>

#include "tovelin_audiozoom.h"

struct AzFastForms {
    // Forward radix-2 DIT transform of n points in place, bit-reversed
    // output (az_fft_radix2_dit_sp): 32-bit words, Q15 twiddles, no scaling.
    void (*fft_forward)(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
    // Inverse radix-2 DIF transform, bit-reversed input, gain n
    // (az_ifft_radix2_dif_sp).
    void (*fft_inverse)(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
    // Bit-reversal permutation of n elements (az_bit_rev; table not read).
    void (*bit_reverse)(ComplexQ31 *buf, int32_t n, const int32_t *table);
    // Analysis windowing of a block into a half frame: (x w) >> 37, left to
    // re, right to im, Q31 window half (az_fill_cpxbuf).
    void (*fill)(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
    // Split of the transform of left + j right into the two complete channel
    // spectra, bins halved toward zero (az_doubleDFT).
    void (*split)(ComplexQ31 *Z, ComplexQ31 *Y);
    // Completion of three spectra: bins 0..256 >> 3, bins 257..511 the
    // conjugates of 255..1 (az_get_cpx_conj).
    void (*completion)(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
    // Synthesis window and overlap-add, products >> 31, sums wrapping
    // (az_overlabadd).
    void (*overlap_add)(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spec,
                        const int32_t *win);
    // Direct/ambient separation of one frame: bins 0..256 of the centre
    // spectrum from the two channel spectra, Q31 gains
    // (az_direct_ambient_seperation_proc).
    void (*separation)(AzCntrState *st, const AzTableSet *tables, int32_t scale);
    // The 100 Hz high-pass of the three channels, n samples each: 16-bit
    // values in 32-bit words, Q30 coefficients; the same as
    // Tavo_BQ_narrow_sh2sh on ch[0] with st[0], ch[1] with st[1] and ch[2]
    // with st[2]; three distinct arrays and sections (so they are
    // independent). A member of its own: the fast form runs the three
    // sections side by side.
    void (*highpass3)(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
    // The zoom mix in single precision of n samples in 16-bit units, in
    // place, saturated to 16 bits (mix_block).
    void (*mix)(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain, float ambient_gain);
    // The look-ahead limiter on n (even, <= 256) samples of a pair, Q15
    // window (limit_block, as tq_limiter_proc).
    void (*limiter)(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n, int32_t pair);
    // The 256-sample delay of left (and right in mode 1) through the rings
    // from position idx; returns the new position (az_Delay_frame_proc).
    int32_t (*delay)(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx, int32_t count,
                     int32_t mode);
    // Instruction set of the selected forms: "avx2" or "portable".
    const char *isa;
};

// The forms the chain calls.
const AzFastForms &az_fast_forms() noexcept;

// Tests and benchmarks: true selects the portable kernels, false the fastest
// forms this build and CPU allow (whatever AZ_PORTABLE said at load). Not
// thread-safe; never called on the processing path.
void az_select_portable_forms(bool portable) noexcept;

#endif  // AZ_FAST_FORMS_H
