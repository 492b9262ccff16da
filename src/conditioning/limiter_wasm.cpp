// limiter_wasm.cpp - WebAssembly SIMD form of the look-ahead limiter
// (limiter_portable), equal to it bit for bit: the same two frames per call,
// the same peak hold (held_gain_q15) and overlap-add, four samples per
// vector. The peak is the largest abs32_sat (i32x4.abs, then an unsigned
// minimum with 2^31 - 1 for the one word whose magnitude does not fit).
//
// Every product is mul32x16_q15(y, w) = lo32((y w) >> 15) for a 32-bit y and
// a 16-bit w, formed in 32-bit lanes without 64-bit products: with y = 2^16
// yh + yl (yh = y >> 16 arithmetic, yl = y & 0xFFFF), y w = 2^16 yh w + yl w,
// so (y w) >> 15 = 2 yh w + ((yl w) >> 15), both products exact in 32 bits
// (|yh w| <= 2^30, -2^31 <= yl w < 2^31) and the sum taken modulo 2^32, as
// lo32 takes it. Lengths whose half is not a multiple of four go to the
// portable limiter.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include <algorithm>
#include <cstring>

#include "conditioning/conditioning.h"
#include "kernels.h"

namespace az {

namespace {

using V = v128_t;

constexpr int32_t kMaxN = 256;

V load(const int32_t *p) { return wasm_v128_load(p); }
void store(int32_t *p, V v) { wasm_v128_store(p, v); }

// mul32x16_q15 of four words y by four 16-bit factors w (in 32-bit lanes).
V mul_q15(V y, V w) {
    const V hi = wasm_i32x4_mul(wasm_i32x4_shr(y, 16), w);
    const V lo = wasm_i32x4_mul(wasm_v128_and(y, wasm_i32x4_splat(0xFFFF)), w);
    return wasm_i32x4_add(wasm_i32x4_shl(hi, 1), wasm_i32x4_shr(lo, 15));
}

// Four window words from w, widened.
V window4(const int16_t *w) { return wasm_i32x4_extend_low_i16x8(wasm_v128_load64_zero(w)); }

int32_t frame_peak4(const int32_t *yl, const int32_t *yr, int32_t n) {
    const V cap = wasm_i32x4_splat(0x7FFFFFFF);
    V peak = wasm_i32x4_splat(0);
    for (int32_t i = 0; i < n; i += 4) {
        peak = wasm_i32x4_max(peak, wasm_u32x4_min(wasm_i32x4_abs(load(yl + i)), cap));
        peak = wasm_i32x4_max(peak, wasm_u32x4_min(wasm_i32x4_abs(load(yr + i)), cap));
    }
    const int32_t a = std::max(wasm_i32x4_extract_lane(peak, 0), wasm_i32x4_extract_lane(peak, 1));
    const int32_t b = std::max(wasm_i32x4_extract_lane(peak, 2), wasm_i32x4_extract_lane(peak, 3));
    return std::max(a, b);
}

// The frame's gain (held_gain_q15 of its peak), applied when it limits.
void frame_gain4(AzCntrState *st, int32_t p, int32_t *yl, int32_t *yr, int32_t n) {
    const int32_t g_q15 = held_gain_q15(st, p, frame_peak4(yl, yr, n));
    if (g_q15 < 0) return;
    const V g = wasm_i32x4_splat(static_cast<int16_t>(g_q15));
    for (int32_t i = 0; i < n; i += 4) {
        store(yl + i, mul_q15(load(yl + i), g));
        store(yr + i, mul_q15(load(yr + i), g));
    }
}

}  // namespace

void limiter_wasm(AzCntrState &state, const int16_t *w, int32_t *left, int32_t *right, int32_t n, int32_t pair) {
    const int32_t h = n / 2;
    if (h % 4 != 0 || n > kMaxN) {
        limiter_portable(state, w, left, right, n, pair);
        return;
    }
    AzCntrState *st = &state;
    const std::size_t bytes = sizeof(int32_t) * static_cast<std::size_t>(n);
    int32_t *ola_l = st->lim_ola_left[pair], *ola_r = st->lim_ola_right[pair];
    int32_t *tail_l = st->lim_tail_left[pair], *tail_r = st->lim_tail_right[pair];
    int32_t xl[kMaxN], xr[kMaxN], yl[kMaxN], yr[kMaxN];
    std::memcpy(xl, left, bytes);
    std::memcpy(xr, right, bytes);
    // Frame 1: the previous block's second half and this block's first.
    std::memcpy(yl, tail_l, bytes / 2);
    std::memcpy(yr, tail_r, bytes / 2);
    std::memcpy(yl + h, xl, bytes / 2);
    std::memcpy(yr + h, xr, bytes / 2);
    frame_gain4(st, pair, yl, yr, n);
    for (int32_t i = 0; i < h; i += 4) {
        const V win = window4(w + i);
        store(ola_l + h + i, wasm_i32x4_add(load(ola_l + h + i), mul_q15(load(yl + i), win)));
        store(ola_r + h + i, wasm_i32x4_add(load(ola_r + h + i), mul_q15(load(yr + i), win)));
    }
    std::memcpy(left, ola_l, bytes);
    std::memcpy(right, ola_r, bytes);
    for (int32_t i = 0; i < h; i += 4) {
        const V win = window4(w + h + i);
        store(ola_l + i, mul_q15(load(yl + h + i), win));
        store(ola_r + i, mul_q15(load(yr + h + i), win));
    }
    // Frame 2: the block itself.
    std::memcpy(yl, xl, bytes);
    std::memcpy(yr, xr, bytes);
    frame_gain4(st, pair, yl, yr, n);
    for (int32_t i = 0; i < h; i += 4) {
        const V win = window4(w + i);
        store(ola_l + i, wasm_i32x4_add(load(ola_l + i), mul_q15(load(yl + i), win)));
        store(ola_r + i, wasm_i32x4_add(load(ola_r + i), mul_q15(load(yr + i), win)));
    }
    for (int32_t i = h; i < n; i += 4) {
        const V win = window4(w + i);
        store(ola_l + i, mul_q15(load(yl + i), win));
        store(ola_r + i, mul_q15(load(yr + i), win));
    }
    std::memcpy(tail_l, xl + h, bytes / 2);
    std::memcpy(tail_r, xr + h, bytes / 2);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
