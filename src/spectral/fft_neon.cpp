// fft_neon.cpp - the 512-point transforms with NEON (AArch64; ARMv7 through
// neon_armv7.h), four butterflies per vector, bit for bit those of
// az_fft_radix2_dit_sp and az_ifft_radix2_dif_sp. The few rearrangements
// that GCC 12 compiles poorly for ARMv7's 16 Q registers have an ARMv7 form
// of their own (store_parts, trn32, zip64).
//
// Each twiddle term is the sum of two exact 64-bit products (SMULL/SMLAL or
// SMLSL on 64-bit lanes, two butterflies per half) shifted right by 15 with
// the low word kept (SHRN #15, which is lo32(x >> 15)). The unit twiddles
// (32767, 0) and (0, 32767) of groups 0 and 1 take one SQDMULH per term:
// SQDMULH(x, 32767 << 16) = floor(x 32767 / 2^15) exactly (it saturates
// only when both operands are -2^31), and 0x80010000 gives
// floor(-x 32767 / 2^15). Butterfly sums wrap at 32 bits, as in the
// portable kernels. The nine stages run as three passes of two stages
// (spans 256/128, 64/32, 16/8) and one pass of three (4/2/1, rearranged in
// registers); the inverse runs the same passes in the reverse order. Any
// other length or twiddle table goes to the portable kernels.
#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

namespace az {

namespace {

// az_fft_radix2_sp_twiddle_512 as 32-bit words, built at load: wide[2g],
// wide[2g + 1] = re, im of twiddle g (the multiplier operands of the paired
// stages, taken by lane); and per span-4 group g of the last pass its five
// twiddle vectors, read in one go: span 2 (twiddles 2g, 2g, 2g+1, 2g+1),
// span 1 (twiddles 4g .. 4g+3) and span 4 (twiddle g in lanes 0 and 1).
struct TwiddleNeon {
    struct Last {
        int32_t span2[8], span1[8], w4[4];  // span2, span1: four re, then four im
    };
    int32_t wide[512];
    Last last[64];
    bool usable;
    TwiddleNeon() noexcept : wide{}, last{}, usable(false) {
        const ComplexQ15 *t = az_fft_radix2_sp_twiddle_512;
        for (int g = 0; g < 256; ++g) {
            wide[2 * g] = t[g].re;
            wide[2 * g + 1] = t[g].im;
        }
        for (int g = 0; g < 64; ++g) {
            Last &l = last[g];
            for (int k = 0; k < 4; ++k) {
                l.span2[k] = t[2 * g + k / 2].re;
                l.span2[4 + k] = t[2 * g + k / 2].im;
                l.span1[k] = t[4 * g + k].re;
                l.span1[4 + k] = t[4 * g + k].im;
            }
            l.w4[0] = t[g].re;
            l.w4[1] = t[g].im;
        }
        usable = t[0].re == 32767 && t[0].im == 0 && t[1].re == 0 && t[1].im == 32767;
    }
};
const TwiddleNeon g_tw;

constexpr int32_t kUnitQ31 = 32767 << 16;                              // SQDMULH by it: x 32767 >> 15
constexpr int32_t kNegUnitQ31 = static_cast<int32_t>(0x80010000u);    // -32767 << 16

// (x0 y0 + x1 y1) >> 15 per lane, low words, for four lanes.
inline int32x4_t dot_q15(int32x4_t x0, int32x4_t y0, int32x4_t x1, int32x4_t y1) {
    int64x2_t lo = vmull_s32(vget_low_s32(x0), vget_low_s32(y0));
    lo = vmlal_s32(lo, vget_low_s32(x1), vget_low_s32(y1));
    int64x2_t hi = vmull_high_s32(x0, y0);
    hi = vmlal_high_s32(hi, x1, y1);
    return narrow_pair_s64<15>(lo, hi);
}

// (x0 y0 - x1 y1) >> 15 per lane, low words.
inline int32x4_t cross_q15(int32x4_t x0, int32x4_t y0, int32x4_t x1, int32x4_t y1) {
    int64x2_t lo = vmull_s32(vget_low_s32(x0), vget_low_s32(y0));
    lo = vmlsl_s32(lo, vget_low_s32(x1), vget_low_s32(y1));
    int64x2_t hi = vmull_high_s32(x0, y0);
    hi = vmlsl_high_s32(hi, x1, y1);
    return narrow_pair_s64<15>(lo, hi);
}

// (x0 w[A] + x1 w[B]) >> 15 per lane, low words: one twiddle for all lanes,
// its words taken by lane (SMULL/SMLAL by element).
template <int A, int B>
inline int32x4_t dot_lane_q15(int32x4_t x0, int32x4_t x1, int32x4_t w) {
    int64x2_t lo = vmull_laneq_s32(vget_low_s32(x0), w, A);
    lo = vmlal_laneq_s32(lo, vget_low_s32(x1), w, B);
    int64x2_t hi = vmull_high_laneq_s32(x0, w, A);
    hi = vmlal_high_laneq_s32(hi, x1, w, B);
    return narrow_pair_s64<15>(lo, hi);
}

// (x0 w[A] - x1 w[B]) >> 15 per lane, low words.
template <int A, int B>
inline int32x4_t cross_lane_q15(int32x4_t x0, int32x4_t x1, int32x4_t w) {
    int64x2_t lo = vmull_laneq_s32(vget_low_s32(x0), w, A);
    lo = vmlsl_laneq_s32(lo, vget_low_s32(x1), w, B);
    int64x2_t hi = vmull_high_laneq_s32(x0, w, A);
    hi = vmlsl_high_laneq_s32(hi, x1, w, B);
    return narrow_pair_s64<15>(lo, hi);
}

// As dot_lane_q15 and cross_lane_q15, the low words narrowed with no
// operand tied to the result (narrow_pair_untied_s64), which spares the
// register moves before an ST2 that takes the result.
template <int A, int B>
inline int32x4_t dot_lane_q15_free(int32x4_t x0, int32x4_t x1, int32x4_t w) {
    int64x2_t lo = vmull_laneq_s32(vget_low_s32(x0), w, A);
    lo = vmlal_laneq_s32(lo, vget_low_s32(x1), w, B);
    int64x2_t hi = vmull_high_laneq_s32(x0, w, A);
    hi = vmlal_high_laneq_s32(hi, x1, w, B);
    return narrow_pair_untied_s64<15>(lo, hi);
}
template <int A, int B>
inline int32x4_t cross_lane_q15_free(int32x4_t x0, int32x4_t x1, int32x4_t w) {
    int64x2_t lo = vmull_laneq_s32(vget_low_s32(x0), w, A);
    lo = vmlsl_laneq_s32(lo, vget_low_s32(x1), w, B);
    int64x2_t hi = vmull_high_laneq_s32(x0, w, A);
    hi = vmlsl_high_laneq_s32(hi, x1, w, B);
    return narrow_pair_untied_s64<15>(lo, hi);
}

// Four complex values from their parts (ST2). On ARMv7 VZIP in place and
// two plain stores: GCC copies the parts of an ST2 through the stack when
// they do not already sit in four consecutive D registers.
inline void store_parts(ComplexQ31 *p, int32x4_t re, int32x4_t im) {
#if defined(__aarch64__)
    vst2q_s32(&p->re, (int32x4x2_t{{re, im}}));
#else
    const int32x4x2_t z = vzipq_s32(re, im);
    vst1q_s32(&p->re, z.val[0]);
    vst1q_s32(&p[2].re, z.val[1]);
#endif
}

// Which products a group's twiddle takes: general ones with the twiddle's
// re, im in lanes R, R + 1 of its vector; the unit twiddles by SQDMULH.
enum class Tw { general, unit0, unit1 };

const int32x4_t kUnit = vdupq_n_s32(kUnitQ31);
const int32x4_t kNegUnit = vdupq_n_s32(kNegUnitQ31);

// Forward butterflies on lanes: t = b conj(w); b' = a - t, a' = a + t.
template <Tw kind, int R = 0>
inline void fwd(int32x4_t &ar, int32x4_t &ai, int32x4_t &br, int32x4_t &bi, int32x4_t w) {
    int32x4_t tr, ti;
    if constexpr (kind == Tw::unit0) {
        tr = vqdmulhq_s32(br, kUnit);
        ti = vqdmulhq_s32(bi, kUnit);
    } else if constexpr (kind == Tw::unit1) {
        tr = vqdmulhq_s32(bi, kUnit);
        ti = vqdmulhq_s32(br, kNegUnit);
    } else {
        tr = dot_lane_q15<R, R + 1>(br, bi, w);
        ti = cross_lane_q15<R, R + 1>(bi, br, w);
    }
    br = vsubq_s32(ar, tr);
    bi = vsubq_s32(ai, ti);
    ar = vaddq_s32(ar, tr);
    ai = vaddq_s32(ai, ti);
}

// Inverse butterflies on lanes: a' = a + b; b' = (a - b) w. kStored: the
// results go straight to an ST2 (the narrowing without tied operands).
template <Tw kind, int R = 0, bool kStored = false>
inline void inv(int32x4_t &ar, int32x4_t &ai, int32x4_t &br, int32x4_t &bi, int32x4_t w) {
    const int32x4_t dr = vsubq_s32(ar, br), di = vsubq_s32(ai, bi);
    ar = vaddq_s32(ar, br);
    ai = vaddq_s32(ai, bi);
    if constexpr (kind == Tw::unit0) {
        br = vqdmulhq_s32(dr, kUnit);
        bi = vqdmulhq_s32(di, kUnit);
    } else if constexpr (kind == Tw::unit1) {
        br = vqdmulhq_s32(di, kNegUnit);
        bi = vqdmulhq_s32(dr, kUnit);
    } else {
        if constexpr (kStored) {
            br = cross_lane_q15_free<R, R + 1>(dr, di, w);
            bi = dot_lane_q15_free<R + 1, R>(dr, di, w);
        } else {
            br = cross_lane_q15<R, R + 1>(dr, di, w);
            bi = dot_lane_q15<R + 1, R>(dr, di, w);
        }
    }
}

// The per-lane twiddle butterflies of the last pass (wr, wi one per lane).
inline void fwd_lanes(int32x4_t &ar, int32x4_t &ai, int32x4_t &br, int32x4_t &bi, int32x4_t wr, int32x4_t wi) {
    const int32x4_t tr = dot_q15(br, wr, bi, wi), ti = cross_q15(bi, wr, br, wi);
    br = vsubq_s32(ar, tr);
    bi = vsubq_s32(ai, ti);
    ar = vaddq_s32(ar, tr);
    ai = vaddq_s32(ai, ti);
}
inline void inv_lanes(int32x4_t &ar, int32x4_t &ai, int32x4_t &br, int32x4_t &bi, int32x4_t wr, int32x4_t wi) {
    const int32x4_t dr = vsubq_s32(ar, br), di = vsubq_s32(ai, bi);
    ar = vaddq_s32(ar, br);
    ai = vaddq_s32(ai, bi);
    br = cross_q15(dr, wr, di, wi);
    bi = dot_q15(dr, wi, di, wr);
}

// Two stages in one pass: group G of span 2h (twiddle G) and the two groups
// 2G, 2G + 1 of span h that it holds, h >= 4; four butterflies of each
// stage per turn on x0..x3 = elements j, j + h, j + 2h, j + 3h of the group.
// The forward transform runs the span-2h stage first, the inverse second.
// Twiddles by lane: G in lanes 0, 1 of ww; 2G and 2G + 1 in wn.
template <bool kForward, Tw kWide, Tw kLow, Tw kHigh>
void group_pair(ComplexQ31 *p, int32_t h, int big) {
    const int32x4_t ww = vld1q_s32(&g_tw.wide[2 * big]), wn = vld1q_s32(&g_tw.wide[4 * big]);
    // One pointer per quarter, each stepped by its post-indexed store; the
    // empty asm hides that they lie h apart, which would have each turn
    // compute three of the addresses from the fourth.
    ComplexQ31 *q0 = p, *q1 = p + h, *q2 = p + 2 * h, *q3 = p + 3 * h;
    __asm__("" : "+r"(q1), "+r"(q2), "+r"(q3));
    for (const ComplexQ31 *const end = p + h; q0 != end; q0 += 4, q1 += 4, q2 += 4, q3 += 4) {
        int32x4x2_t x0 = vld2q_s32(&q0->re), x1 = vld2q_s32(&q1->re);
        int32x4x2_t x2 = vld2q_s32(&q2->re), x3 = vld2q_s32(&q3->re);
        if constexpr (kForward) {
            fwd<kWide>(x0.val[0], x0.val[1], x2.val[0], x2.val[1], ww);
            fwd<kWide>(x1.val[0], x1.val[1], x3.val[0], x3.val[1], ww);
            fwd<kLow, 0>(x0.val[0], x0.val[1], x1.val[0], x1.val[1], wn);
            fwd<kHigh, 2>(x2.val[0], x2.val[1], x3.val[0], x3.val[1], wn);
        } else {
            inv<kLow, 0>(x0.val[0], x0.val[1], x1.val[0], x1.val[1], wn);
            inv<kHigh, 2>(x2.val[0], x2.val[1], x3.val[0], x3.val[1], wn);
            inv<kWide, 0, true>(x0.val[0], x0.val[1], x2.val[0], x2.val[1], ww);
            inv<kWide, 0, true>(x1.val[0], x1.val[1], x3.val[0], x3.val[1], ww);
        }
        if constexpr (kWide == Tw::unit0) {
            vst2q_s32(&q0->re, x0);
            vst2q_s32(&q1->re, x1);
            vst2q_s32(&q2->re, x2);
            vst2q_s32(&q3->re, x3);
        } else {  // ARMv7: ST2 only where no products crowd the registers
            store_parts(q0, x0.val[0], x0.val[1]);
            store_parts(q1, x1.val[0], x1.val[1]);
            store_parts(q2, x2.val[0], x2.val[1]);
            store_parts(q3, x3.val[0], x3.val[1]);
        }
    }
}

// The stages of spans 2h and h: group 0 has the unit twiddle (32767, 0) at
// span 2h and both unit twiddles at span h; group 1 has (0, 32767) at 2h.
template <bool kForward>
void stage_pair(ComplexQ31 *buf, int32_t h) {
    const int32_t groups = 128 >> __builtin_ctz(static_cast<uint32_t>(h));  // h a power of 2; no divide
    group_pair<kForward, Tw::unit0, Tw::unit0, Tw::unit1>(buf, h, 0);
    if (groups > 1) group_pair<kForward, Tw::unit1, Tw::general, Tw::general>(buf + 4 * h, h, 1);
    for (int g = 2; g < groups; ++g) group_pair<kForward, Tw::general, Tw::general, Tw::general>(buf + 4 * h * g, h, g);
}

// The transposes of the lane pairs of x and y, even = {x[0], y[0], x[2],
// y[2]} and odd = {x[1], y[1], x[3], y[3]} (TRN1, TRN2); on ARMv7 one VTRN
// in place.
inline void trn32(int32x4_t x, int32x4_t y, int32x4_t &even, int32x4_t &odd) {
#if defined(__aarch64__)
    even = vtrn1q_s32(x, y);
    odd = vtrn2q_s32(x, y);
#else
    __asm__("vtrn.32 %q0, %q1" : "+w"(x), "+w"(y));
    even = x;
    odd = y;
#endif
}

// The 64-bit interleaves of x and y, lo = {x[0], x[1], y[0], y[1]} and
// hi = {x[2], x[3], y[2], y[3]} (ZIP1, ZIP2 of 64-bit lanes); on ARMv7 one
// VSWP of x's upper and y's lower D register.
inline void zip64(int32x4_t x, int32x4_t y, int32x4_t &lo, int32x4_t &hi) {
#if defined(__aarch64__)
    lo = vreinterpretq_s32_s64(vzip1q_s64(vreinterpretq_s64_s32(x), vreinterpretq_s64_s32(y)));
    hi = vreinterpretq_s32_s64(vzip2q_s64(vreinterpretq_s64_s32(x), vreinterpretq_s64_s32(y)));
#else
    __asm__("vswp %f0, %e1" : "+w"(x), "+w"(y));
    lo = x;
    hi = y;
#endif
}

// The stages of spans 4, 2 and 1 in one pass, one span-4 group g (elements
// 8g .. 8g + 7) per turn, rearranged in registers between the stages: span
// 4 pairs x = {0..3} with y = {4..7}; span 2 pairs {0, 1, 4, 5} with
// {2, 3, 6, 7} (64-bit zips); span 1 pairs {0, 2, 4, 6} with {1, 3, 5, 7}
// (32-bit transposes; LD4/ST4 where it meets memory).
// The forward transform runs them in the order 4, 2, 1, the inverse 1, 2, 4.
template <bool kForward>
void stages_421(ComplexQ31 *buf) {
    for (int g = 0; g < 64; ++g) {
        ComplexQ31 *p = buf + 8 * g;
        const TwiddleNeon::Last &t = g_tw.last[g];
#if defined(__aarch64__)
        const int32x4_t w2r = vld1q_s32(t.span2), w2i = vld1q_s32(t.span2 + 4);
        const int32x4_t w1r = vld1q_s32(t.span1), w1i = vld1q_s32(t.span1 + 4);
#else  // one VLD1 of two Q registers for each pair (ARMv7's loads take no offset)
        const int32x4x2_t w2 = vld1q_s32_x2(t.span2), w1 = vld1q_s32_x2(t.span1);
        const int32x4_t w2r = w2.val[0], w2i = w2.val[1], w1r = w1.val[0], w1i = w1.val[1];
#endif
        const int32x4_t w4 = vld1q_s32(t.w4);
        if constexpr (kForward) {
            const int32x4x2_t x = vld2q_s32(&p[0].re), y = vld2q_s32(&p[4].re);
            int32x4_t xr = x.val[0], xi = x.val[1], yr = y.val[0], yi = y.val[1];
            fwd<Tw::general>(xr, xi, yr, yi, w4);
            int32x4_t ar, ai, br, bi;
            zip64(xr, yr, ar, br);
            zip64(xi, yi, ai, bi);
            fwd_lanes(ar, ai, br, bi, w2r, w2i);
            int32x4x4_t o{{vtrn1q_s32(ar, br), vtrn1q_s32(ai, bi), vtrn2q_s32(ar, br), vtrn2q_s32(ai, bi)}};
            fwd_lanes(o.val[0], o.val[1], o.val[2], o.val[3], w1r, w1i);
            vst4q_s32(&p[0].re, o);
        } else {
            int32x4x4_t e = vld4q_s32(&p[0].re);
            inv_lanes(e.val[0], e.val[1], e.val[2], e.val[3], w1r, w1i);
            int32x4_t ar, ai, br, bi;
            trn32(e.val[0], e.val[2], ar, br);
            trn32(e.val[1], e.val[3], ai, bi);
            inv_lanes(ar, ai, br, bi, w2r, w2i);
            int32x4_t xr, xi, yr, yi;
            zip64(ar, br, xr, yr);
            zip64(ai, bi, xi, yi);
            inv<Tw::general>(xr, xi, yr, yi, w4);
            store_parts(&p[0], xr, xi);
            store_parts(&p[4], yr, yi);
        }
    }
}

bool fast_case(int32_t n, const ComplexQ15 *twiddle) {
    return n == 512 && twiddle == az_fft_radix2_sp_twiddle_512 && g_tw.usable;
}

}  // namespace

void fft_forward_neon(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (!fast_case(n, twiddle)) {
        az_fft_radix2_dit_sp(buf, n, twiddle);
        return;
    }
    for (int32_t h = 128; h >= 8; h /= 4) stage_pair<true>(buf, h);
    stages_421<true>(buf);
}

void fft_inverse_neon(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (!fast_case(n, twiddle)) {
        az_ifft_radix2_dif_sp(buf, n, twiddle);
        return;
    }
    stages_421<false>(buf);
    for (int32_t h = 8; h <= 128; h *= 4) stage_pair<false>(buf, h);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
