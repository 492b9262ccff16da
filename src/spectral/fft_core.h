// fft_core.h - butterfly loops shared by the radix-2 transforms and their
// ARM-arithmetic variants. The loops fix data flow, stage order and twiddle
// use; the twiddle product is a parameter so each variant states only its
// rounding.
#ifndef AZ_SPECTRAL_FFT_CORE_H
#define AZ_SPECTRAL_FFT_CORE_H

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace az {

// Twiddle terms of the reference kernels: each sum or difference of two
// 32 x 16-bit products is formed in 64 bits, then >> 15 (toward minus
// infinity), low 32 bits kept. A unit twiddle is 32767, so every product
// shrinks its operand by 32767/32768.
struct TwiddleQ15 {
    // x times the conjugate of w.
    static ComplexQ31 mul_conj(ComplexQ31 x, ComplexQ15 w) {
        return {lo32(asr64(add64(mul64(x.re, w.re), mul64(x.im, w.im)), 15)),
                lo32(asr64(sub64(mul64(x.im, w.re), mul64(x.re, w.im)), 15))};
    }
    // x times w.
    static ComplexQ31 mul(ComplexQ31 x, ComplexQ15 w) {
        return {lo32(asr64(sub64(mul64(x.re, w.re), mul64(x.im, w.im)), 15)),
                lo32(asr64(add64(mul64(x.re, w.im), mul64(x.im, w.re)), 15))};
    }
};

// Twiddle terms of the ARM variants: each product is the upper 32 bits of
// the 48-bit 32 x 16 product (SMULWB), and the term is twice the 32-bit
// sum or difference of two of them. Always even; within 3 units of
// TwiddleQ15 per product pair.
struct TwiddleHi16 {
    static ComplexQ31 mul_conj(ComplexQ31 x, ComplexQ15 w) {
        return {shl32(add32(mul32x16_hi(x.re, w.re), mul32x16_hi(x.im, w.im)), 1),
                shl32(sub32(mul32x16_hi(x.im, w.re), mul32x16_hi(x.re, w.im)), 1)};
    }
    static ComplexQ31 mul(ComplexQ31 x, ComplexQ15 w) {
        return {shl32(sub32(mul32x16_hi(x.re, w.re), mul32x16_hi(x.im, w.im)), 1),
                shl32(add32(mul32x16_hi(x.re, w.im), mul32x16_hi(x.im, w.re)), 1)};
    }
};

// Forward radix-2 decimation in time, natural-order input, bit-reversed
// output, no scaling: spans n/2 .. 1, group g of each stage uses
// twiddle[g]; b is rotated by the conjugate, then a - t and a + t. Sums wrap
// at 32 bits. n a power of two, n/2 twiddle entries.
template <class Twiddle>
void fft_dit_stages(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (int32_t h = n / 2, groups = 1; h >= 1; h /= 2, groups *= 2) {
        for (int32_t g = 0; g < groups; ++g) {
            const ComplexQ15 w = twiddle[g];
            const int32_t base = 2 * h * g;
            for (int32_t j = base; j < base + h; ++j) {
                const ComplexQ31 a = buf[j];
                const ComplexQ31 t = Twiddle::mul_conj(buf[j + h], w);
                buf[j + h] = {sub32(a.re, t.re), sub32(a.im, t.im)};
                buf[j] = {add32(a.re, t.re), add32(a.im, t.im)};
            }
        }
    }
}

// Inverse radix-2 decimation in frequency, bit-reversed input, natural
// output, no 1/n: spans 1 .. n/2, group g uses twiddle[g]; the sum stays,
// the difference is rotated by the phasor. Sums wrap at 32 bits.
template <class Twiddle>
void ifft_dif_stages(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (int32_t h = 1, groups = n / 2; groups >= 1; h *= 2, groups /= 2) {
        for (int32_t g = 0; g < groups; ++g) {
            const ComplexQ15 w = twiddle[g];
            const int32_t base = 2 * h * g;
            for (int32_t j = base; j < base + h; ++j) {
                const ComplexQ31 a = buf[j], b = buf[j + h];
                buf[j] = {add32(a.re, b.re), add32(a.im, b.im)};
                buf[j + h] = Twiddle::mul({sub32(a.re, b.re), sub32(a.im, b.im)}, w);
            }
        }
    }
}

}  // namespace az

#endif  // AZ_SPECTRAL_FFT_CORE_H
