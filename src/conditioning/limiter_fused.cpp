// limiter_fused.cpp - the limiter of the AArch64 tier: the fused two-pass
// limiter of limiter_fused.h with its frame peaks and its unscaled windowing
// (both frame gains negative, the usual case) in NEON, the scaled windowing
// the C++ pass, which the compiler vectorises; equal to limiter_portable.
#if defined(AZ_NEON_FAST_FORMS) && defined(__aarch64__)

#include <arm_neon.h>

#include "conditioning/limiter_fused.h"
#include "kernels.h"

namespace az {

namespace {

// lo32((x w) >> 15) per lane, w a window word given as w16 = w << 16:
// SQDMULH gives (2 x w16) >> 32 = (x w) >> 15, saturated only when x and
// w16 are both -2^31. It is used only where both frame gains are negative
// and the hold is at least one frame, that is where the held peak, and with
// it the magnitude of every sample and tail word of the call, is at most the
// ceiling 2^28 - 1, so x is never -2^31 whatever the window; and with |x w| < 2^46 the exact quotient is its
// own low word. One SQDMULH replaces SMULL, SMULL2 and two narrowing shifts.
inline int32x4_t q15(int32x4_t x, int32x4_t w16) { return vqdmulhq_s32(x, w16); }

// overlap_channel<false, false> of one channel, eight j per turn, both
// halves in one turn (they share the window words w[j] and w[h + j] and
// touch distinct words).
void overlap_unscaled_neon(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h) {
    for (int32_t j = 0; j < h; j += 8) {
        const int16x8_t wa = vld1q_s16(w + j), wb = vld1q_s16(w + h + j);
        const int32x4_t a0 = vshll_n_s16(vget_low_s16(wa), 16), a1 = vshll_high_n_s16(wa, 16);
        const int32x4_t b0 = vshll_n_s16(vget_low_s16(wb), 16), b1 = vshll_high_n_s16(wb, 16);
        // First half: x[j] ends frame 1 (w[h + j]) and opens frame 2 (w[j]).
        const int32x4x2_t xa = vld1q_s32_x2(x + j), oa = vld1q_s32_x2(ola + j);
        vst1q_s32_x2(ola + j, {{vaddq_s32(q15(xa.val[0], b0), q15(xa.val[0], a0)),
                                vaddq_s32(q15(xa.val[1], b1), q15(xa.val[1], a1))}});
        vst1q_s32_x2(x + j, oa);
        // Second half: the tail closes frame 1 (w[j]), x[h + j] opens frame 2's second half (w[h + j]).
        const int32x4x2_t xb = vld1q_s32_x2(x + h + j), t = vld1q_s32_x2(tail + j), ob = vld1q_s32_x2(ola + h + j);
        vst1q_s32_x2(x + h + j, {{vaddq_s32(ob.val[0], q15(t.val[0], a0)), vaddq_s32(ob.val[1], q15(t.val[1], a1))}});
        vst1q_s32_x2(ola + h + j, {{q15(xb.val[0], b0), q15(xb.val[1], b1)}});
        vst1q_s32_x2(tail + j, xb);
    }
}

// peak_of (limiter_fused.h) by lane maxima and minima, sixteen samples of
// each channel per turn (the order of maxima is free), n a multiple of 16.
int32_t peak_neon(const int32_t *yl, const int32_t *yr, int32_t n) {
    int32x4_t hi0 = vdupq_n_s32(0), hi1 = hi0, lo0 = hi0, lo1 = hi0;
    for (int32_t i = 0; i < n; i += 16) {
        const int32x4x4_t a = vld1q_s32_x4(yl + i), b = vld1q_s32_x4(yr + i);
        hi0 = vmaxq_s32(hi0, vmaxq_s32(vmaxq_s32(a.val[0], b.val[0]), vmaxq_s32(a.val[1], b.val[1])));
        hi1 = vmaxq_s32(hi1, vmaxq_s32(vmaxq_s32(a.val[2], b.val[2]), vmaxq_s32(a.val[3], b.val[3])));
        lo0 = vminq_s32(lo0, vminq_s32(vminq_s32(a.val[0], b.val[0]), vminq_s32(a.val[1], b.val[1])));
        lo1 = vminq_s32(lo1, vminq_s32(vminq_s32(a.val[2], b.val[2]), vminq_s32(a.val[3], b.val[3])));
    }
    const int32_t hi = vmaxvq_s32(vmaxq_s32(hi0, hi1));
    const int32_t mag = abs32_sat(vminvq_s32(vminq_s32(lo0, lo1)));
    return mag > hi ? mag : hi;
}

struct NeonPasses {
    // The NEON windowing in whole turns of eight.
    static bool overlap_unscaled(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h) {
        if (h % 8 != 0) return false;
        overlap_unscaled_neon(w, x, ola, tail, h);
        return true;
    }
    static int32_t peak(const int32_t *yl, const int32_t *yr, int32_t n) {
        return n % 16 == 0 ? peak_neon(yl, yr, n) : fused::peak_of(yl, yr, n);
    }
};

struct CppPasses {
    static bool overlap_unscaled(const int16_t *, int32_t *, int32_t *, int32_t *, int32_t) { return false; }
    static int32_t peak(const int32_t *yl, const int32_t *yr, int32_t n) { return fused::peak_of(yl, yr, n); }
};

}  // namespace

void limiter_fused(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                   int32_t pair) {
    // A hold of no frames (a record set so by hand) takes no peak into the
    // gain, so the unscaled windowing may meet -2^31: the C++ passes then.
    if (st.lim_hold_frames > 0) {
        fused::limit_block<NeonPasses>(st, window, left, right, n, pair);
    } else {
        fused::limit_block<CppPasses>(st, window, left, right, n, pair);
    }
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS && __aarch64__
