// framing_wasm.cpp - WebAssembly SIMD form of the spectrum completion
// (az_get_cpx_conj), equal to it bit for bit: bins 0..256 >> 3 (arithmetic),
// two bins per vector, then bins 257..511 the conjugates of bins 255..1, two
// mirrored bins per vector (their order swapped, the imaginary parts
// negated, wrapping as neg32).
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

void shift_and_mirror(ComplexQ31 *s) {
    for (int k = 0; k < 256; k += 2) wasm_v128_store(s + k, wasm_i32x4_shr(wasm_v128_load(s + k), 3));
    s[256] = {s[256].re >> 3, s[256].im >> 3};
    // Bins 257 + i and 258 + i from bins 255 - i and 254 - i.
    for (int i = 0; i < 254; i += 2) {
        const v128_t v = wasm_v128_load(s + 254 - i);  // [254-i, 255-i]
        wasm_v128_store(s + 257 + i, wasm_i32x4_shuffle(v, wasm_i32x4_neg(v), 2, 7, 0, 5));
    }
    s[511] = {s[1].re, static_cast<int32_t>(0u - static_cast<uint32_t>(s[1].im))};
}

}  // namespace

void cpx_conj_wasm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    shift_and_mirror(s1);
    shift_and_mirror(s2);
    shift_and_mirror(s3);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
