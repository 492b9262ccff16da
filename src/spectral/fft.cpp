// fft.cpp - forward and inverse 512-point-capable radix-2 transforms.
//
// Scaling and overflow: neither transform scales; a forward transform of n
// points grows values by up to n, and sums wrap at 32 bits, so the caller
// keeps its inputs small enough (the centre frame keeps every component below
// 2^22 and windows it). Twiddles are 32767-scaled: every twiddle product,
// even by entry 0, shrinks its operand by 32767/32768 and truncates.
#include "spectral/fft_core.h"
#include "tovelin_audiozoom.h"

extern "C" {

// Forward DIT transform of n points (power of two, <= 512) in place; output
// bin k at element rev(k). Uses twiddle[0 .. n/2-1]. n <= 1: untouched.
void az_fft_radix2_dit_sp(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n <= 1) return;
    az::fft_dit_stages<az::TwiddleQ15>(buf, n, twiddle);
}

// Inverse DIF transform of n points in place, bit-reversed input, natural
// output, gain n (no 1/n). n <= 1: untouched.
void az_ifft_radix2_dif_sp(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (n <= 1) return;
    az::ifft_dif_stages<az::TwiddleQ15>(buf, n, twiddle);
}

}  // extern "C"
