// extmul_wasm.h - exact 64-bit lane products for the WebAssembly SIMD forms.
// Internal to the library; only for the SIMD build (AZ_WASM_SIMD_FAST_FORMS).
//
// clang emits i64x2.extmul_low/high_i32x4_s only where both factors are
// widened beside the product. A factor that stays the same through a loop
// (a coefficient, a band's gain, the output scale) is widened once, before
// the loop, and the product becomes an i64x2.mul, which engines emulate on
// x86-64; two products by the same factor that are added are factored into
// one product of a 64-bit sum, again an i64x2.mul. opaque() hands the
// factor over as a value the compiler cannot trace back, so each product
// stays one extmul.
#ifndef AZ_EXTMUL_WASM_H
#define AZ_EXTMUL_WASM_H

#include <wasm_simd128.h>

namespace az {

// v itself; the empty asm costs nothing in the module (a local copy).
inline v128_t opaque(v128_t v) {
    __asm__ volatile("" : "+r"(v));
    return v;
}

// The exact products of 32-bit lanes 0, 1 (low) or 2, 3 (high) of x and k,
// as two 64-bit lanes.
inline v128_t mul_low(v128_t x, v128_t k) { return wasm_i64x2_extmul_low_i32x4(x, opaque(k)); }
inline v128_t mul_high(v128_t x, v128_t k) { return wasm_i64x2_extmul_high_i32x4(x, opaque(k)); }

}  // namespace az

#endif  // AZ_EXTMUL_WASM_H
