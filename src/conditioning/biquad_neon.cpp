// biquad_neon.cpp - the chain's three high-passes on AArch64 with NEON, equal
// bit for bit to biquad_sh2sh on each channel.
//
// Left and right share one pair of 64-bit lanes: SMULL/SMLAL form and sum
// the five exact 64-bit products and the previous accumulator's low word
// (masked, so it adds unsigned), and SHRN #32 takes the high word. The
// b0, b1, b2 and second feedback terms are summed first; only the residue
// and the first feedback term wait for the previous sample's accumulator,
// which shortens the serial chain per sample from five multiply-accumulates
// to one. The
// centre runs beside them in a lane pair of its own, its inputs taken by
// element straight from the loaded words (SMLAL by element), so it needs no
// transposition. Sums wrap at 64 bits, so their order is free. Four samples
// per turn: left and right are interleaved in with TRN1/TRN2 and out the
// same way; a tail below four samples runs through the portable section,
// continuing from the carried state.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "conditioning/conditioning.h"
#include "fixed_point.h"
#include "kernels.h"

namespace az {

namespace {

struct Coefs {
    int32x2_t b0, b1, b2, fb1, fb2;
};

// Left/right section memory, lane 0 left, lane 1 right; x and y with their
// six fraction bits, acc the last accumulator (only its low word is used).
struct PairState {
    int32x2_t x1, x2, y1, y2;
    int64x2_t acc;
};

// Centre section memory: its last two inputs are lanes 3 and 2 of the
// previous turn's input vector (prev); y1, y2 in lane 0.
struct CentreState {
    int32x4_t prev;
    int32x2_t y1, y2;
    int64x2_t acc;
};

const int64x2_t kLowWord = vdupq_n_s64(0xFFFFFFFF);

inline int64x2_t residue_of(int64x2_t acc) { return vandq_s64(acc, kLowWord); }

// One sample of left and right (x0: their inputs x 64); returns the
// accumulators' high words.
inline int32x2_t pair_step(PairState &s, const Coefs &k, int32x2_t x0) {
    int64x2_t part = vmull_s32(k.b0, x0);
    part = vmlal_s32(part, k.b1, s.x1);
    part = vmlal_s32(part, k.b2, s.x2);
    part = vmlal_s32(part, k.fb2, s.y2);
    const int64x2_t acc = vmlal_s32(vaddq_s64(part, residue_of(s.acc)), k.fb1, s.y1);
    const int32x2_t hi = vshrn_n_s64(acc, 32);
    s.acc = acc;
    s.x2 = s.x1;
    s.x1 = x0;
    s.y2 = s.y1;
    s.y1 = vshl_n_s32(hi, 2);
    return hi;
}

// Sample L of the centre's turn, its inputs x 64 in cur; returns the
// accumulator's high word (both lanes).
template <int L>
inline int32x2_t centre_step(CentreState &s, const Coefs &k, int32x4_t cur) {
    int64x2_t part = vmull_laneq_s32(k.b0, cur, L);
    if constexpr (L >= 1) {
        part = vmlal_laneq_s32(part, k.b1, cur, L - 1);
    } else {
        part = vmlal_laneq_s32(part, k.b1, s.prev, 3);
    }
    if constexpr (L >= 2) {
        part = vmlal_laneq_s32(part, k.b2, cur, L - 2);
    } else {
        part = vmlal_laneq_s32(part, k.b2, s.prev, L + 2);
    }
    part = vmlal_lane_s32(part, k.fb2, s.y2, 0);
    const int64x2_t acc = vmlal_lane_s32(vaddq_s64(part, residue_of(s.acc)), k.fb1, s.y1, 0);
    const int32x2_t hi = vshrn_n_s64(acc, 32);
    s.acc = acc;
    s.y2 = s.y1;
    s.y1 = vshl_n_s32(hi, 2);
    return hi;
}

// clamp16(hi >> 4), sign-extended: on AArch64 SQSHRN's truncating shift
// saturated to 16 bits, widened back (ARMv7's VQSHRN and VMOVL counted 0.6 k
// instructions more per call there than the shift and the two limits).
inline int32x4_t out16(int32x4_t hi) {
#if defined(__aarch64__)
    return vmovl_s16(vqshrn_n_s32(hi, 4));
#else
    return vmaxq_s32(vminq_s32(vshrq_n_s32(hi, 4), vdupq_n_s32(32767)), vdupq_n_s32(-32768));
#endif
}

inline int32x2_t pair_of(int32_t a, int32_t b) { return vset_lane_s32(b, vdup_n_s32(a), 1); }
inline int64x2_t pair_of_words(int32_t a, int32_t b) {
    return vreinterpretq_s64_u64(vmovl_u32(vreinterpret_u32_s32(pair_of(a, b))));
}

}  // namespace

// ch[0..2] are three distinct arrays of n samples; st[c] is channel c's
// section memory.
void highpass3_neon(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]) {
    const Coefs k{vdup_n_s32(coef->b0), vdup_n_s32(coef->b1), vdup_n_s32(coef->b2), vdup_n_s32(coef->fb1),
                  vdup_n_s32(coef->fb2)};
    const AzBiquadState &sl = *st[0], &sr = *st[1], &sc = *st[2];
    PairState p{pair_of(sl.x1, sr.x1), pair_of(sl.x2, sr.x2), pair_of(sl.y1, sr.y1), pair_of(sl.y2, sr.y2),
                pair_of_words(sl.residue, sr.residue)};
    CentreState c{vsetq_lane_s32(sc.x1, vsetq_lane_s32(sc.x2, vdupq_n_s32(0), 2), 3), vdup_n_s32(sc.y1),
                  vdup_n_s32(sc.y2), pair_of_words(sc.residue, sc.residue)};

    int32_t *l = ch[0], *r = ch[1], *m = ch[2];
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // x << 6 (wrapping); a = {l0 r0 l2 r2}, b = {l1 r1 l3 r3}.
        const int32x4_t lv = vshlq_n_s32(vld1q_s32(l + i), 6), rv = vshlq_n_s32(vld1q_s32(r + i), 6);
        const int32x4_t mv = vshlq_n_s32(vld1q_s32(m + i), 6);
        const int32x4_t a = vtrn1q_s32(lv, rv), b = vtrn2q_s32(lv, rv);
        const int32x2_t h0 = pair_step(p, k, vget_low_s32(a)), h1 = pair_step(p, k, vget_low_s32(b));
        const int32x2_t h2 = pair_step(p, k, vget_high_s32(a)), h3 = pair_step(p, k, vget_high_s32(b));
        const int32x2_t c0 = centre_step<0>(c, k, mv), c1 = centre_step<1>(c, k, mv);
        const int32x2_t c2 = centre_step<2>(c, k, mv), c3 = centre_step<3>(c, k, mv);
        c.prev = mv;
        const int32x4_t oa = vcombine_s32(h0, h2), ob = vcombine_s32(h1, h3);
        vst1q_s32(l + i, out16(vtrn1q_s32(oa, ob)));
        vst1q_s32(r + i, out16(vtrn2q_s32(oa, ob)));
        vst1q_s32(m + i, out16(vcombine_s32(vzip1_s32(c0, c1), vzip1_s32(c2, c3))));
    }
    *st[0] = {vget_lane_s32(p.x1, 0), vget_lane_s32(p.x2, 0), vget_lane_s32(p.y1, 0), vget_lane_s32(p.y2, 0),
              lo32(vgetq_lane_s64(p.acc, 0))};
    *st[1] = {vget_lane_s32(p.x1, 1), vget_lane_s32(p.x2, 1), vget_lane_s32(p.y1, 1), vget_lane_s32(p.y2, 1),
              lo32(vgetq_lane_s64(p.acc, 1))};
    *st[2] = {vgetq_lane_s32(c.prev, 3), vgetq_lane_s32(c.prev, 2), vget_lane_s32(c.y1, 0), vget_lane_s32(c.y2, 0),
              lo32(vgetq_lane_s64(c.acc, 0))};
    if (i < n) {
        for (int ch_i = 0; ch_i < 3; ++ch_i) biquad_sh2sh(ch[ch_i] + i, n - i, *coef, *st[ch_i]);
    }
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
