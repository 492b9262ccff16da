// packing_wasm.cpp - WebAssembly SIMD form of the two-channel split
// (az_doubleDFT), equal to it bit for bit: two mirror pairs k, k + 1 per
// turn, the mirror bins 512 - k, 511 - k loaded as one vector and swapped
// into line. halve is half32 (toward zero: the sign bit added before the
// arithmetic shift); negations wrap as neg32.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "kernels.h"
#include "spectral/packing.h"

namespace az {

namespace {

v128_t half(v128_t v) { return wasm_i32x4_shr(wasm_i32x4_add(v, wasm_u32x4_shr(v, 31)), 1); }
v128_t swap_bins(v128_t v) { return wasm_i32x4_shuffle(v, v, 2, 3, 0, 1); }
// The conjugates of the two bins of v, swapped: a sign flip of the
// imaginary lanes ((x ^ m) - m, m all ones there) after the swap, cheaper in
// the engines than a two-vector shuffle with -v.
v128_t conj_swapped(v128_t v) {
    const v128_t m = wasm_i32x4_const(0, -1, 0, -1);
    return wasm_i32x4_sub(wasm_v128_xor(swap_bins(v), m), m);
}

}  // namespace

void split_wasm(ComplexQ31 *Z, ComplexQ31 *Y) {
    Y[0] = {Z[0].im, 0};
    Z[0].im = 0;
    for (int k = 1; k < 255; k += 2) {
        const v128_t a = wasm_v128_load(Z + k);                    // bins k, k + 1
        const v128_t b = swap_bins(wasm_v128_load(Z + 511 - k));   // bins 512 - k, 511 - k
        const v128_t sum = wasm_i32x4_add(a, b), a_minus_b = wasm_i32x4_sub(a, b), b_minus_a = wasm_i32x4_sub(b, a);
        // z = {p, q} = halves of (a.re + b.re, a.im - b.im); y = {r, s} =
        // halves of (a.im + b.im, b.re - a.re).
        const v128_t z = half(wasm_i32x4_shuffle(sum, a_minus_b, 0, 5, 2, 7));
        const v128_t y = half(wasm_i32x4_shuffle(sum, b_minus_a, 1, 4, 3, 6));
        wasm_v128_store(Z + k, z);
        wasm_v128_store(Y + k, y);
        // The mirrors {p, -q}, {r, -s}, bins 511 - k, 512 - k in memory order.
        wasm_v128_store(Z + 511 - k, conj_swapped(z));
        wasm_v128_store(Y + 511 - k, conj_swapped(y));
    }
    split_pair<half32>(Z, Y, 255);
    Y[256] = {Z[256].im, 0};
    Z[256].im = 0;
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
