// twiddle_wasm.h - the transforms' twiddle product with WebAssembly SIMD in
// 32-bit lanes only, four complex words at a time, bit for bit TwiddleQ15
// (fft_core.h) for every twiddle whose parts lie in [-32767, 32767].
//
// A term is T = lo32(floor((x1 w1 + x2 w2) / 2^15)) for 32-bit words x1, x2
// and 16-bit factors w1, w2 (a difference is the sum with a negated factor,
// which is why -32768 is excluded). Split each word as x = 2^16 h + l + 2^16 b:
// h = x >> 16 (arithmetic), l the low 16 bits read as a signed number, b = 1
// where bit 15 is set (l = low - 2^16 b). Then
//   x1 w1 + x2 w2 = 2^16 (A + b1 w1 + b2 w2) + B,
//   A = h1 w1 + h2 w2,  B = l1 w1 + l2 w2,
// and since 2^16 (...) is a multiple of 2^15,
//   floor((x1 w1 + x2 w2) / 2^15) = 2 (A + b1 w1 + b2 w2) + floor(B / 2^15).
// Only the low 32 bits are kept, so the first part is needed modulo 2^31 and
// wraps freely in 32 bits. B must be exact: |l| <= 2^15 and |w1| + |w2| <=
// 2^16 - 1 give |B| < 2^31. Each part is one i32x4.dot_i16x8_s of 16-bit
// lanes (h1 h2), (l1 l2), (-b1 -b2) with (w1 w2): the last, m = l >> 15, is
// minus the bit, so A + b1 w1 + b2 w2 = dot(h, w) - dot(m, w).
#ifndef AZ_SPECTRAL_TWIDDLE_WASM_H
#define AZ_SPECTRAL_TWIDDLE_WASM_H

#include <wasm_simd128.h>

namespace az::wasm {

using V = v128_t;

// Four complex words, de-interleaved: re[0..3], im[0..3].
struct Quad {
    V re, im;
};

// The factors of the two terms of a product, as 16-bit lane pairs (w1, w2)
// in each 32-bit lane: re = (x.re, x.im) . re_w, im = (x.re, x.im) . im_w.
struct Factors {
    V re_w, im_w;
};

// The 16-bit halves of four complex words, paired per 32-bit lane as the
// dot products take them: (re, im) high halves, low halves, and minus bit 15
// of each low half.
struct Halves {
    V h, l, m;
};

inline Halves halves(Quad x) {
    const V h = wasm_i16x8_shuffle(wasm_u32x4_shr(x.re, 16), x.im, 0, 9, 2, 11, 4, 13, 6, 15);
    const V l = wasm_i16x8_shuffle(x.re, wasm_i32x4_shl(x.im, 16), 0, 9, 2, 11, 4, 13, 6, 15);
    return {h, l, wasm_i16x8_shr(l, 15)};
}

// lo32(floor((x.re w1 + x.im w2) / 2^15)) per lane, w = (w1 w2) pairs.
inline V term(const Halves &x, V w) {
    const V high = wasm_i32x4_sub(wasm_i32x4_dot_i16x8(x.h, w), wasm_i32x4_dot_i16x8(x.m, w));
    return wasm_i32x4_add(wasm_i32x4_shl(high, 1), wasm_i32x4_shr(wasm_i32x4_dot_i16x8(x.l, w), 15));
}

inline Quad rotate(Quad x, const Factors &f) {
    const Halves hx = halves(x);
    return {term(hx, f.re_w), term(hx, f.im_w)};
}

// Factors from twiddles t = [re0 im0 re1 im1 re2 im2 re3 im3] (16-bit lanes,
// one twiddle per 32-bit lane, as a ComplexQ15 array holds them). The
// regroupings are shifts, blends and a shuffle within 32-bit lanes, which
// engines compile to single instructions.
// x times conj(w): re = x.re w.re + x.im w.im, im = x.re (-w.im) + x.im w.re.
inline Factors conj_factors(V t) {
    return {t, wasm_v128_or(wasm_i32x4_shl(t, 16), wasm_u32x4_shr(wasm_i16x8_neg(t), 16))};
}
// x times w: re = x.re w.re + x.im (-w.im), im = x.re w.im + x.im w.re.
inline Factors factors(V t) {
    return {wasm_i16x8_shuffle(t, wasm_i16x8_neg(t), 0, 9, 2, 11, 4, 13, 6, 15),
            wasm_i16x8_shuffle(t, t, 1, 0, 3, 2, 5, 4, 7, 6)};
}

// The unit twiddles' products, one exact 32 x 16-bit product each:
// lo32(floor(x 32767 / 2^15)) = x - ceil(x / 2^15), with ceil(x / 2^15) =
// (x >> 15) + (1 where x mod 2^15 is not zero, i.e. where (x mod 2^15) +
// 32767 reaches 2^15), and lo32(floor(-x 32767 / 2^15)) = (x >> 15) - x;
// both fit 32 bits, so the wrapping differences are exact.
inline V times_unit(V x) {
    const V inexact = wasm_u32x4_shr(wasm_i32x4_add(wasm_v128_and(x, wasm_i32x4_splat(0x7FFF)), wasm_i32x4_splat(0x7FFF)), 15);
    return wasm_i32x4_sub(wasm_i32x4_sub(x, wasm_i32x4_shr(x, 15)), inexact);
}
inline V times_neg_unit(V x) { return wasm_i32x4_sub(wasm_i32x4_shr(x, 15), x); }

}  // namespace az::wasm

#endif  // AZ_SPECTRAL_TWIDDLE_WASM_H
