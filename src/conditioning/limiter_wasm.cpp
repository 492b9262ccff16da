// limiter_wasm.cpp - WebAssembly SIMD form of the look-ahead limiter
// (limiter_portable), equal to it bit for bit: the same two frames per call,
// the same peak hold (held_gain_q15) and overlap-add, four samples per
// vector, in the copy-free shape of limiter_fused.h (three half-block peaks,
// then each output sample, overlap word and tail word written once), here
// for limited frames too. The peak is the largest abs32_sat (i32x4.abs, then
// an unsigned minimum with 2^31 - 1 for the one word whose magnitude does
// not fit).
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

#include "conditioning/conditioning.h"
#include "kernels.h"

namespace az {

namespace {

using V = v128_t;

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

// A frame's sample when its gain g (Q15, in every lane) limits it.
template <bool kScaled>
V framed(V y, V g) {
    return kScaled ? mul_q15(y, g) : y;
}

// One channel in one pass per half block: x (h + h samples, in place)
// becomes the output, ola and tail (h words) the state for the next call;
// g1, g2 the gains of frames 1 and 2. As limiter_portable: the output is
// the overlap of the tail's frame 1 and the old overlap words; the new
// overlap words are the windowed second half of frame 1 plus the first
// half of frame 2 (wrapping sums, so their order is free), then the second
// half of frame 2; the tail the block's unscaled second half.
template <bool kScaled1, bool kScaled2>
void overlap_channel(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h, V g1, V g2) {
    for (int32_t j = 0; j < h; j += 4) {
        const V xa = load(x + j);
        const V next = wasm_i32x4_add(mul_q15(framed<kScaled1>(xa, g1), window4(w + h + j)),
                                      mul_q15(framed<kScaled2>(xa, g2), window4(w + j)));
        store(x + j, load(ola + j));
        store(ola + j, next);
    }
    for (int32_t j = 0; j < h; j += 4) {
        const V xb = load(x + h + j);
        const V closing = mul_q15(framed<kScaled1>(load(tail + j), g1), window4(w + j));
        store(x + h + j, wasm_i32x4_add(load(ola + h + j), closing));
        store(ola + h + j, mul_q15(framed<kScaled2>(xb, g2), window4(w + h + j)));
        store(tail + j, xb);
    }
}

template <bool kScaled1, bool kScaled2>
void overlap_both(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t h, int32_t pair,
                  int32_t g1, int32_t g2) {
    const V v1 = wasm_i32x4_splat(static_cast<int16_t>(g1)), v2 = wasm_i32x4_splat(static_cast<int16_t>(g2));
    overlap_channel<kScaled1, kScaled2>(w, left, st.lim_ola_left[pair], st.lim_tail_left[pair], h, v1, v2);
    overlap_channel<kScaled1, kScaled2>(w, right, st.lim_ola_right[pair], st.lim_tail_right[pair], h, v1, v2);
}

}  // namespace

void limiter_wasm(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t n, int32_t pair) {
    const int32_t h = n / 2;
    if (h % 4 != 0) {
        limiter_portable(st, w, left, right, n, pair);
        return;
    }
    // Frame 1 is the tail and the block's first half, frame 2 the block:
    // their peaks from three half-block peaks, their gains in that order.
    const int32_t peak_tail = frame_peak4(st.lim_tail_left[pair], st.lim_tail_right[pair], h);
    const int32_t peak_a = frame_peak4(left, right, h), peak_b = frame_peak4(left + h, right + h, h);
    const int32_t g1 = held_gain_q15(&st, pair, std::max(peak_tail, peak_a));
    const int32_t g2 = held_gain_q15(&st, pair, std::max(peak_a, peak_b));
    if (g1 < 0 && g2 < 0) {
        overlap_both<false, false>(st, w, left, right, h, pair, g1, g2);
    } else if (g1 < 0) {
        overlap_both<false, true>(st, w, left, right, h, pair, g1, g2);
    } else if (g2 < 0) {
        overlap_both<true, false>(st, w, left, right, h, pair, g1, g2);
    } else {
        overlap_both<true, true>(st, w, left, right, h, pair, g1, g2);
    }
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
