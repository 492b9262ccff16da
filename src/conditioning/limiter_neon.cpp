// limiter_neon.cpp - the two-pass limiter of limiter_fused.h with NEON,
// four samples per turn, bit for bit limiter_portable: the frame peaks by lane
// maxima and minima (their order is free), and every windowing and frame
// product (y w) >> 15 as one exact 64-bit product per lane (SMULL) narrowed
// to its low word by SHRN #15, which is lo32(x >> 15) as mul32x16_q15; sums
// wrap at 32 bits. A half block of h samples runs in whole groups of four,
// its last h mod 4 samples by the scalar steps of limiter_fused.h.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "conditioning/conditioning.h"
#include "kernels.h"
#include "fixed_point.h"

namespace az {

namespace {

// lo32((x w) >> 15) per lane: w a Q15 window entry or frame gain.
inline int32x4_t q15(int32x4_t x, int32x4_t w) {
    const int64x2_t lo = vmull_s32(vget_low_s32(x), vget_low_s32(w));
    return narrow_pair_s64<15>(lo, vmull_high_s32(x, w));
}

// A sample of a frame with gain g (Q15) when kScaled.
template <bool kScaled>
inline int32x4_t framed4(int32x4_t y, int32x4_t g) {
    return kScaled ? q15(y, g) : y;
}
template <bool kScaled>
inline int32_t framed1(int32_t y, int32_t g) {
    return kScaled ? mul32x16_q15(y, static_cast<int16_t>(g)) : y;
}

// Four window entries as words.
inline int32x4_t window4(const int16_t *w) { return vmovl_s16(vld1_s16(w)); }

// The largest magnitude among a[0..n-1] and b[0..n-1], from 0, |-2^31|
// saturated (frame_peak).
int32_t peak_neon(const int32_t *a, const int32_t *b, int32_t n) {
    int32x4_t hi4 = vdupq_n_s32(0), lo4 = hi4;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const int32x4_t va = vld1q_s32(a + i), vb = vld1q_s32(b + i);
        hi4 = vmaxq_s32(hi4, vmaxq_s32(va, vb));
        lo4 = vminq_s32(lo4, vminq_s32(va, vb));
    }
    int32x2_t hi2 = vpmax_s32(vget_low_s32(hi4), vget_high_s32(hi4));
    int32x2_t lo2 = vpmin_s32(vget_low_s32(lo4), vget_high_s32(lo4));
    int32_t hi = vget_lane_s32(vpmax_s32(hi2, hi2), 0), lo = vget_lane_s32(vpmin_s32(lo2, lo2), 0);
    for (; i < n; ++i) {
        hi = a[i] > hi ? a[i] : hi;
        hi = b[i] > hi ? b[i] : hi;
        lo = a[i] < lo ? a[i] : lo;
        lo = b[i] < lo ? b[i] : lo;
    }
    const int32_t mag = abs32_sat(lo);
    return mag > hi ? mag : hi;
}

// One channel as overlap_channel of limiter_fused.h: x (h + h samples, in
// place) becomes the output, ola and tail (h words) the next call's state.
template <bool kScaled1, bool kScaled2>
void overlap_neon(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h, int32_t g1, int32_t g2) {
    const int32x4_t v1 = vdupq_n_s32(g1), v2 = vdupq_n_s32(g2);
    const int32_t whole = h & ~3;
    // First half: x[j] is in the second half of frame 1 and the first of frame 2.
    for (int32_t j = 0; j < whole; j += 4) {
        const int32x4_t xa = vld1q_s32(x + j);
        const int32x4_t next = vaddq_s32(q15(framed4<kScaled1>(xa, v1), window4(w + h + j)),
                                         q15(framed4<kScaled2>(xa, v2), window4(w + j)));
        vst1q_s32(x + j, vld1q_s32(ola + j));
        vst1q_s32(ola + j, next);
    }
    for (int32_t j = whole; j < h; ++j) {
        const int32_t xa = x[j];
        const int32_t next = add32(mul32x16_q15(framed1<kScaled1>(xa, g1), w[h + j]),
                                   mul32x16_q15(framed1<kScaled2>(xa, g2), w[j]));
        x[j] = ola[j];
        ola[j] = next;
    }
    // Second half: the tail closes frame 1, x[h + j] opens the second half of frame 2.
    for (int32_t j = 0; j < whole; j += 4) {
        const int32x4_t xb = vld1q_s32(x + h + j);
        vst1q_s32(x + h + j,
                  vaddq_s32(vld1q_s32(ola + h + j), q15(framed4<kScaled1>(vld1q_s32(tail + j), v1), window4(w + j))));
        vst1q_s32(ola + h + j, q15(framed4<kScaled2>(xb, v2), window4(w + h + j)));
        vst1q_s32(tail + j, xb);
    }
    for (int32_t j = whole; j < h; ++j) {
        const int32_t xb = x[h + j];
        x[h + j] = add32(ola[h + j], mul32x16_q15(framed1<kScaled1>(tail[j], g1), w[j]));
        ola[h + j] = mul32x16_q15(framed1<kScaled2>(xb, g2), w[h + j]);
        tail[j] = xb;
    }
}

template <bool kScaled1, bool kScaled2>
void overlap_both(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t h, int32_t pair,
                  int32_t g1, int32_t g2) {
    overlap_neon<kScaled1, kScaled2>(w, left, st.lim_ola_left[pair], st.lim_tail_left[pair], h, g1, g2);
    overlap_neon<kScaled1, kScaled2>(w, right, st.lim_ola_right[pair], st.lim_tail_right[pair], h, g1, g2);
}

}  // namespace

void limiter_neon(AzCntrState &st, const int16_t *w, int32_t *left, int32_t *right, int32_t n, int32_t pair) {
    const int32_t h = n / 2;
    const int32_t peak_tail = peak_neon(st.lim_tail_left[pair], st.lim_tail_right[pair], h);
    const int32_t peak_a = peak_neon(left, right, h), peak_b = peak_neon(left + h, right + h, h);
    const int32_t g1 = held_gain_q15(&st, pair, peak_tail > peak_a ? peak_tail : peak_a);
    const int32_t g2 = held_gain_q15(&st, pair, peak_a > peak_b ? peak_a : peak_b);
    // A negative gain leaves its frame unscaled.
    if (g1 < 0) {
        g2 < 0 ? overlap_both<false, false>(st, w, left, right, h, pair, g1, g2)
               : overlap_both<false, true>(st, w, left, right, h, pair, g1, g2);
    } else {
        g2 < 0 ? overlap_both<true, false>(st, w, left, right, h, pair, g1, g2)
               : overlap_both<true, true>(st, w, left, right, h, pair, g1, g2);
    }
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
