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

// The shift bodies with the count as a constant: the engines turn a
// variable vector shift count into a masked move to a vector register at
// every shift, which made the loops as slow as the portable ones. The
// chain's counts (3 and 16) get their own bodies; other counts take the
// variable one (kCount -1).
template <int kCount>
uint32_t count_of(int shift) {
    return kCount < 0 ? static_cast<uint32_t>(shift) : static_cast<uint32_t>(kCount);
}

template <int kCount>
void shift_right_pair_body(int32_t *left, int32_t *right, int32_t len, int shift) {
    const uint32_t s = count_of<kCount>(shift);
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        store4(left + i, wasm_i32x4_shr(load4(left + i), s));
        store4(right + i, wasm_i32x4_shr(load4(right + i), s));
    }
    shift_right_pair_portable(left + i, right + i, len - i, shift);
}

template <int kCount>
void shift_left_pair_body(int32_t *left, int32_t *right, int32_t len, int shift) {
    const uint32_t s = count_of<kCount>(shift);
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) {
        store4(left + i, wasm_i32x4_shl(load4(left + i), s));
        store4(right + i, wasm_i32x4_shl(load4(right + i), s));
    }
    shift_left_pair_portable(left + i, right + i, len - i, shift);
}

template <int kCount>
void shift_left_body(int32_t *x, int32_t len, int shift) {
    const uint32_t s = count_of<kCount>(shift);
    int32_t i = 0;
    for (; i + 4 <= len; i += 4) store4(x + i, wasm_i32x4_shl(load4(x + i), s));
    shift_left_portable(x + i, len - i, shift);
}

}  // namespace

void shift_right_pair_wasm(int32_t *left, int32_t *right, int32_t len, int shift) {
    switch (shift) {
        case 3: return shift_right_pair_body<3>(left, right, len, shift);
        case 16: return shift_right_pair_body<16>(left, right, len, shift);
        default: return shift_right_pair_body<-1>(left, right, len, shift);
    }
}

void shift_left_pair_wasm(int32_t *left, int32_t *right, int32_t len, int shift) {
    switch (shift) {
        case 16: return shift_left_pair_body<16>(left, right, len, shift);
        default: return shift_left_pair_body<-1>(left, right, len, shift);
    }
}

void shift_left_wasm(int32_t *x, int32_t len, int shift) {
    switch (shift) {
        case 3: return shift_left_body<3>(x, len, shift);
        default: return shift_left_body<-1>(x, len, shift);
    }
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
