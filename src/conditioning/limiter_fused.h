// limiter_fused.h - the limiter of limiter_portable in two passes per
// channel without staging copies, the shape of the fast forms for the
// targets whose portable limiter is dominated by its copies and four
// windowing loops (the ARM builds): frame 1 (the tail and the first half of
// the block) and frame 2 (the block) take their peaks from three half-block
// peaks and their gains from held_gain_q15 as in limiter_portable, then each
// output sample, overlap word and tail word is written once. Every product,
// shift and wrapping sum is the one of limiter_portable, so the result is
// identical bit for bit. A form gives the two inner passes of its own
// instruction set (limiter_armv5e.cpp) or the C++ ones (limiter_fused.cpp);
// limiter_neon.cpp is its shape in NEON.
#ifndef AZ_CONDITIONING_LIMITER_FUSED_H
#define AZ_CONDITIONING_LIMITER_FUSED_H

#include "conditioning/conditioning.h"
#include "fixed_point.h"

namespace az::fused {

// A sample of a frame whose gain is g (Q15) when kScaled: (y g) >> 15.
template <bool kScaled>
inline int32_t framed(int32_t y, int32_t g) {
    return kScaled ? mul32x16_q15(y, static_cast<int16_t>(g)) : y;
}

// One channel: x (h + h samples, in place) becomes the output, ola and tail
// (h words) the state for the next call; g1, g2 the gains of frames 1 and 2.
template <bool kScaled1, bool kScaled2>
void overlap_channel(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h, int32_t g1, int32_t g2) {
    // First half: x[j] is in the second half of frame 1 and the first of frame 2.
    for (int32_t j = 0; j < h; ++j) {
        const int32_t xa = x[j];
        const int32_t next = add32(mul32x16_q15(framed<kScaled1>(xa, g1), w[h + j]),
                                   mul32x16_q15(framed<kScaled2>(xa, g2), w[j]));
        x[j] = ola[j];
        ola[j] = next;
    }
    // Second half: the tail closes frame 1, x[h + j] opens the second half of frame 2.
    for (int32_t j = 0; j < h; ++j) {
        const int32_t xb = x[h + j];
        x[h + j] = add32(ola[h + j], mul32x16_q15(framed<kScaled1>(tail[j], g1), w[j]));
        ola[h + j] = mul32x16_q15(framed<kScaled2>(xb, g2), w[h + j]);
        tail[j] = xb;
    }
}

// Passes gives the inner passes of one instruction set:
//   static bool overlap_unscaled(w, x, ola, tail, h)  overlap_channel<false,
//     false> of one channel where it has a form for h, false (nothing done)
//     where not;
//   static int32_t peak(yl, yr, n)                    peak_of.
template <class Passes, bool kScaled1, bool kScaled2>
void overlap_both(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t h, int32_t pair,
                  int32_t g1, int32_t g2) {
    if (!kScaled1 && !kScaled2 &&
        Passes::overlap_unscaled(w, left, st.lim_ola_left[pair], st.lim_tail_left[pair], h)) {
        Passes::overlap_unscaled(w, right, st.lim_ola_right[pair], st.lim_tail_right[pair], h);
        return;
    }
    overlap_channel<kScaled1, kScaled2>(w, left, st.lim_ola_left[pair], st.lim_tail_left[pair], h, g1, g2);
    overlap_channel<kScaled1, kScaled2>(w, right, st.lim_ola_right[pair], st.lim_tail_right[pair], h, g1, g2);
}

// frame_peak by the extremes: the largest magnitude of the values is the
// larger of the largest value and the magnitude of the smallest (both
// taken with 0), |-2^31| saturated as in abs32_sat; two compares per value
// instead of a magnitude and a compare.
inline int32_t peak_of(const int32_t *yl, const int32_t *yr, int32_t n) {
    int32_t hi = 0, lo = 0;
    for (int32_t i = 0; i < n; ++i) {
        hi = yl[i] > hi ? yl[i] : hi;
        lo = yl[i] < lo ? yl[i] : lo;
        hi = yr[i] > hi ? yr[i] : hi;
        lo = yr[i] < lo ? yr[i] : lo;
    }
    const int32_t mag = abs32_sat(lo);
    return mag > hi ? mag : hi;
}

// The limiter of one block with the passes of Passes.
template <class Passes>
void limit_block(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t n, int32_t pair) {
    const int32_t h = n / 2;
    const int32_t peak_tail = Passes::peak(st.lim_tail_left[pair], st.lim_tail_right[pair], h);
    const int32_t peak_a = Passes::peak(left, right, h), peak_b = Passes::peak(left + h, right + h, h);
    const int32_t g1 = held_gain_q15(&st, pair, peak_tail > peak_a ? peak_tail : peak_a);
    const int32_t g2 = held_gain_q15(&st, pair, peak_a > peak_b ? peak_a : peak_b);
    if (g1 < 0 && g2 < 0) {
        overlap_both<Passes, false, false>(st, w, left, right, h, pair, g1, g2);
    } else if (g1 < 0) {
        overlap_both<Passes, false, true>(st, w, left, right, h, pair, g1, g2);
    } else if (g2 < 0) {
        overlap_both<Passes, true, false>(st, w, left, right, h, pair, g1, g2);
    } else {
        overlap_both<Passes, true, true>(st, w, left, right, h, pair, g1, g2);
    }
}

}  // namespace az::fused

#endif  // AZ_CONDITIONING_LIMITER_FUSED_H
