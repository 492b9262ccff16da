// word_passes_wasm.cpp - WebAssembly SIMD forms of the chain's word passes,
// each equal to its portable loop bit for bit: the headroom shifts
// (shift_right_pair, shift_left_pair, shift_left), the output pass of
// stages 12 and 13 (restore_to_output) and the processing call's 16-bit host
// conversions (from_host16, to_host16). Four words per turn; a run's last
// words (fewer than four) go through the portable loop. The vector shifts
// keep the portable semantics: arithmetic right shifts, left shifts losing
// the bits above bit 31, shift counts 0..31.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "api/api.h"
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms_isa.h"

namespace az {

namespace {

v128_t load4(const void *p) { return wasm_v128_load(p); }
void store4(void *p, v128_t v) { wasm_v128_store(p, v); }

}  // namespace

void shift_right_pair_wasm(int32_t *left, int32_t *right, int32_t len, int shift) {
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        store4(left + i, wasm_i32x4_shr(load4(left + i), static_cast<uint32_t>(shift)));
        store4(right + i, wasm_i32x4_shr(load4(right + i), static_cast<uint32_t>(shift)));
    }
    shift_right_pair(left + i, right + i, len - i, shift);
}

void shift_left_pair_wasm(int32_t *left, int32_t *right, int32_t len, int shift) {
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        store4(left + i, wasm_i32x4_shl(load4(left + i), static_cast<uint32_t>(shift)));
        store4(right + i, wasm_i32x4_shl(load4(right + i), static_cast<uint32_t>(shift)));
    }
    shift_left_pair(left + i, right + i, len - i, shift);
}

void shift_left_wasm(int32_t *x, int32_t len, int shift) {
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) store4(x + i, wasm_i32x4_shl(load4(x + i), static_cast<uint32_t>(shift)));
    shift_left(x + i, len - i, shift);
}

void restore_to_output_wasm(int32_t *left, int32_t *right, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        store4(left + i, wasm_i32x4_shr(wasm_i32x4_shl(load4(left + i), 3), 16));
        store4(right + i, wasm_i32x4_shr(wasm_i32x4_shl(load4(right + i), 3), 16));
    }
    restore_to_output(left + i, right + i, n - i);
}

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
    from_host16(src + 2 * i, left + i, right + i, n - i);
}

// The inverse packing: the low halves of left's and right's words,
// interleaved.
void to_host16_wasm(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t l = load4(left + i), r = load4(right + i);
        store4(dst + 2 * i, wasm_i16x8_shuffle(l, r, 0, 8, 2, 10, 4, 12, 6, 14));
    }
    to_host16(left + i, right + i, dst + 2 * i, n - i);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
