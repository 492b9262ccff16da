// host16_wasm.cpp - WebAssembly SIMD forms of the processing call's 16-bit
// host conversions (from_host16, to_host16), equal to the portable loops bit
// for bit, four frames per turn; a run's last frames (fewer than four) go
// through the portable loops.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "kernels.h"

namespace az {

namespace {

v128_t load4(const void *p) { return wasm_v128_load(p); }
void store4(void *p, v128_t v) { wasm_v128_store(p, v); }

}  // namespace

// Four frames are four 32-bit words, the left value in the low half of each
// and the right value in the high half: left = word << 16, right = word with
// its low half cleared.
void from_host16_wasm(const int16_t *src, int32_t *left, int32_t *right, int32_t n) {
    const v128_t high = wasm_i32x4_splat(static_cast<int32_t>(0xFFFF0000u));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t w = load4(src + 2 * i);
        store4(left + i, wasm_i32x4_shl(w, 16));
        store4(right + i, wasm_v128_and(w, high));
    }
    from_host16_portable(src + 2 * i, left + i, right + i, n - i);
}

// The inverse packing: the low halves of left's and right's words,
// interleaved.
void to_host16_wasm(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t l = load4(left + i), r = load4(right + i);
        store4(dst + 2 * i, wasm_i16x8_shuffle(l, r, 0, 8, 2, 10, 4, 12, 6, 14));
    }
    to_host16_portable(left + i, right + i, dst + 2 * i, n - i);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
