// headroom_wasm.cpp - WebAssembly SIMD forms of the headroom shifts
// (shift_right_pair, shift_left_pair, shift_left) and of the output pass of
// stages 12 and 13 (restore_to_output), each equal to its portable loop bit
// for bit. Four words per turn; a run's last words (fewer than four) go
// through the portable loop. The vector shifts keep the portable semantics:
// arithmetic right shifts, left shifts losing the bits above bit 31, shift
// counts 0..31.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "kernels.h"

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
    shift_right_pair_portable(left + i, right + i, len - i, shift);
}

void shift_left_pair_wasm(int32_t *left, int32_t *right, int32_t len, int shift) {
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        store4(left + i, wasm_i32x4_shl(load4(left + i), static_cast<uint32_t>(shift)));
        store4(right + i, wasm_i32x4_shl(load4(right + i), static_cast<uint32_t>(shift)));
    }
    shift_left_pair_portable(left + i, right + i, len - i, shift);
}

void shift_left_wasm(int32_t *x, int32_t len, int shift) {
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) store4(x + i, wasm_i32x4_shl(load4(x + i), static_cast<uint32_t>(shift)));
    shift_left_portable(x + i, len - i, shift);
}

void restore_to_output_wasm(int32_t *left, int32_t *right, int32_t n) {
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        store4(left + i, wasm_i32x4_shr(wasm_i32x4_shl(load4(left + i), 3), 16));
        store4(right + i, wasm_i32x4_shr(wasm_i32x4_shl(load4(right + i), 3), 16));
    }
    restore_to_output_portable(left + i, right + i, n - i);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
