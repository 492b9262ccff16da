// framing_wasm.cpp - WebAssembly SIMD forms of the framing kernels, equal to
// the portable ones bit for bit:
// - the analysis windowing (az_fill_cpxbuf): each channel word times its
//   Q31 window word, exact in 64 bits (i64x2.extmul), >> 37 (arithmetic),
//   low word, taken as the high word >> 5; left and right interleaved into
//   the complex frame;
// - the spectrum completion (az_get_cpx_conj): bins 0..256 >> 3
//   (arithmetic), two bins per vector, and in the same pass bins 257..511
//   the conjugates of bins 255..1, two mirrored bins per vector (their order
//   swapped, the imaginary parts negated, wrapping as neg32);
// - the overlap-add (az_overlabadd): the products >> 31, low word (a logical
//   shift leaves the same bits 31..62), added to the history wrapping; with
//   one output (the chain's centre) only the real parts are multiplied.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

// The conjugates of the two bins of v in swapped order: one single-vector
// shuffle and a sign flip of the imaginary lanes ((x ^ m) - m, m all ones
// there), cheaper in the engines than a two-vector shuffle with -v.
v128_t conj_swapped(v128_t v) {
    const v128_t m = wasm_i32x4_const(0, -1, 0, -1);
    return wasm_i32x4_sub(wasm_v128_xor(wasm_i32x4_shuffle(v, v, 2, 3, 0, 1), m), m);
}

// One pass: bins k, k + 1 (k odd) >> 3, and their conjugates, swapped, at
// bins 511 - k, 512 - k; bins 0, 255 and 256 alone.
void shift_and_mirror(ComplexQ31 *s) {
    s[0] = {s[0].re >> 3, s[0].im >> 3};
    for (int k = 1; k < 255; k += 2) {
        const v128_t v = wasm_i32x4_shr(wasm_v128_load(s + k), 3);
        wasm_v128_store(s + k, v);
        wasm_v128_store(s + 511 - k, conj_swapped(v));
    }
    s[255] = {s[255].re >> 3, s[255].im >> 3};
    s[256] = {s[256].re >> 3, s[256].im >> 3};
    s[257] = {s[255].re, static_cast<int32_t>(0u - static_cast<uint32_t>(s[255].im))};
}

// The low words of two 64-bit lanes of a and two of b: [a0 a1 b0 b1].
v128_t low_words(v128_t a, v128_t b) { return wasm_i32x4_shuffle(a, b, 0, 2, 4, 6); }

// lo32(p >> 37) of the 64-bit lanes of a and b: [a0 a1 b0 b1]. A product
// of two 32-bit words shifted by 37 fits in 27 bits, so it is the high word
// >> 5 (arithmetic), which needs no 64-bit arithmetic shift (engines
// emulate i64x2.shr_s on x86-64).
v128_t high_words_asr5(v128_t a, v128_t b) { return wasm_i32x4_shr(wasm_i32x4_shuffle(a, b, 1, 3, 5, 7), 5); }

// Bins i .. i + 3 of a frame times the window words w[0..3], >> 31, as
// real parts re and imaginary parts im.
void windowed4(const ComplexQ31 *bins, const int32_t *w, v128_t &re, v128_t &im) {
    const v128_t win = wasm_v128_load(w);
    const v128_t wa = wasm_i32x4_shuffle(win, win, 0, 0, 1, 1), wb = wasm_i32x4_shuffle(win, win, 2, 2, 3, 3);
    const v128_t s0 = wasm_v128_load(bins), s1 = wasm_v128_load(bins + 2);
    const v128_t t0 = low_words(wasm_u64x2_shr(wasm_i64x2_extmul_low_i32x4(s0, wa), 31),
                                wasm_u64x2_shr(wasm_i64x2_extmul_high_i32x4(s0, wa), 31));
    const v128_t t1 = low_words(wasm_u64x2_shr(wasm_i64x2_extmul_low_i32x4(s1, wb), 31),
                                wasm_u64x2_shr(wasm_i64x2_extmul_high_i32x4(s1, wb), 31));
    re = wasm_i32x4_shuffle(t0, t1, 0, 2, 4, 6);
    im = wasm_i32x4_shuffle(t0, t1, 1, 3, 5, 7);
}

// The real parts of bins i .. i + 3 of a frame times the window words
// w[0..3], >> 31: one product per word, the window words in line with the
// gathered real parts.
v128_t windowed_re4(const ComplexQ31 *bins, const int32_t *w) {
    const v128_t win = wasm_v128_load(w);
    const v128_t re = wasm_i32x4_shuffle(wasm_v128_load(bins), wasm_v128_load(bins + 2), 0, 2, 4, 6);
    return low_words(wasm_u64x2_shr(wasm_i64x2_extmul_low_i32x4(re, win), 31),
                     wasm_u64x2_shr(wasm_i64x2_extmul_high_i32x4(re, win), 31));
}

}  // namespace

void fill_wasm(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win) {
    for (int i = 0; i < 256; i += 4) {
        const v128_t l = wasm_v128_load(left + i), r = wasm_v128_load(right + i), w = wasm_v128_load(win + i);
        const v128_t lr_lo = wasm_i32x4_shuffle(l, r, 0, 4, 1, 5), lr_hi = wasm_i32x4_shuffle(l, r, 2, 6, 3, 7);
        const v128_t w_lo = wasm_i32x4_shuffle(w, w, 0, 0, 1, 1), w_hi = wasm_i32x4_shuffle(w, w, 2, 2, 3, 3);
        wasm_v128_store(dst + i, high_words_asr5(wasm_i64x2_extmul_low_i32x4(lr_lo, w_lo),
                                                 wasm_i64x2_extmul_high_i32x4(lr_lo, w_lo)));
        wasm_v128_store(dst + i + 2, high_words_asr5(wasm_i64x2_extmul_low_i32x4(lr_hi, w_hi),
                                                     wasm_i64x2_extmul_high_i32x4(lr_hi, w_hi)));
    }
}

void overlap_add_wasm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                      const int32_t *win) {
    if (outB == nullptr) {
        // One output (the chain's centre): the imaginary parts are not read.
        for (int i = 0; i < 256; i += 4) {
            const v128_t re = windowed_re4(spectrum + i, win + i);
            wasm_v128_store(outA + i, wasm_i32x4_add(wasm_v128_load(histA + i), re));
            wasm_v128_store(histA + i, windowed_re4(spectrum + 256 + i, win + 256 + i));
        }
        return;
    }
    for (int i = 0; i < 256; i += 4) {
        v128_t re, im, next_re, next_im;
        windowed4(spectrum + i, win + i, re, im);
        windowed4(spectrum + 256 + i, win + 256 + i, next_re, next_im);
        wasm_v128_store(outA + i, wasm_i32x4_add(wasm_v128_load(histA + i), re));
        wasm_v128_store(histA + i, next_re);
        wasm_v128_store(outB + i, wasm_i32x4_add(wasm_v128_load(histB + i), im));
        wasm_v128_store(histB + i, next_im);
    }
}

void cpx_conj_wasm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    shift_and_mirror(s1);
    shift_and_mirror(s2);
    shift_and_mirror(s3);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
