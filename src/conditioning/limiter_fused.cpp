// limiter_fused.cpp - the limiter of limit_block in two passes per channel
// without staging copies, the fast form for the targets whose portable
// limiter is dominated by its copies and four windowing loops (the ARM
// builds): frame 1 (the tail and the first half of the block) and frame 2
// (the block) take their peaks from three half-block peaks and their gains
// from held_gain_q15 as in limit_block, then each output sample, overlap
// word and tail word is written once. Every product, shift and wrapping sum
// is the one of limit_block, so the result is identical bit for bit. On
// ARMv5TE the passes of a block with both frames unscaled are assembly
// (limiter_armv5e.S).
#include "conditioning/conditioning.h"
#include "fixed_point.h"

namespace az {

namespace {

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

#if defined(AZ_ARMV5E_FAST_FORMS)
// The unscaled passes of one channel in assembly (limiter_armv5e.S), h even.
extern "C" void az_limit_overlap_armv5e(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h);
#endif

template <bool kScaled1, bool kScaled2>
void overlap_both(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t h, int32_t pair,
                  int32_t g1, int32_t g2) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (!kScaled1 && !kScaled2 && h > 0 && h % 2 == 0) {
        az_limit_overlap_armv5e(w, left, st.lim_ola_left[pair], st.lim_tail_left[pair], h);
        az_limit_overlap_armv5e(w, right, st.lim_ola_right[pair], st.lim_tail_right[pair], h);
        return;
    }
#endif
    overlap_channel<kScaled1, kScaled2>(w, left, st.lim_ola_left[pair], st.lim_tail_left[pair], h, g1, g2);
    overlap_channel<kScaled1, kScaled2>(w, right, st.lim_ola_right[pair], st.lim_tail_right[pair], h, g1, g2);
}

// frame_peak by the extremes: the largest magnitude of the values is the
// larger of the largest value and the magnitude of the smallest (both
// taken with 0), |-2^31| saturated as in abs32_sat; two compares per value
// instead of a magnitude and a compare.
#if defined(AZ_ARMV5E_FAST_FORMS)
extern "C" int32_t az_limit_peak_armv5e(const int32_t *a, const int32_t *b, int32_t n);  // limiter_armv5e.S
#endif

int32_t peak_of(const int32_t *yl, const int32_t *yr, int32_t n) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (n > 0 && n % 2 == 0) return az_limit_peak_armv5e(yl, yr, n);
#endif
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

}  // namespace

void limit_block_fused(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t n, int32_t pair) {
    const int32_t h = n / 2;
    const int32_t peak_tail = peak_of(st.lim_tail_left[pair], st.lim_tail_right[pair], h);
    const int32_t peak_a = peak_of(left, right, h), peak_b = peak_of(left + h, right + h, h);
    const int32_t g1 = held_gain_q15(&st, pair, peak_tail > peak_a ? peak_tail : peak_a);
    const int32_t g2 = held_gain_q15(&st, pair, peak_a > peak_b ? peak_a : peak_b);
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
