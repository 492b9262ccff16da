// headroom_neon.cpp - NEON forms of the chain's word shifts, each equal to
// its portable loop bit for bit: the headroom and its compensation
// (shift_right_pair, shift_left_pair, shift_left) and the output pass of
// stages 12 and 13 (restore_to_output). Eight words of each array per turn,
// two independent vectors for an in-order core; a run's last words (fewer
// than eight) go through the portable loop. SSHL by a lane count keeps the
// portable semantics: a negative count shifts right arithmetically, a
// positive one left, losing the bits above bit 31; counts 0..31.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "conditioning/conditioning.h"
#include "kernels.h"

namespace az {

namespace {

void shift_pair_by(int32_t *left, int32_t *right, int32_t len, int32x4_t s) {
    for (int32_t i = 0; i + 8 <= len; i += 8) {
        const int32x4x2_t l = vld1q_s32_x2(left + i), r = vld1q_s32_x2(right + i);
        vst1q_s32_x2(left + i, (int32x4x2_t{{vshlq_s32(l.val[0], s), vshlq_s32(l.val[1], s)}}));
        vst1q_s32_x2(right + i, (int32x4x2_t{{vshlq_s32(r.val[0], s), vshlq_s32(r.val[1], s)}}));
    }
}

}  // namespace

void shift_right_pair_neon(int32_t *left, int32_t *right, int32_t len, int shift) {
    shift_pair_by(left, right, len, vdupq_n_s32(-shift));
    const int32_t done = len < 0 ? 0 : len & ~7;
    shift_right_pair(left + done, right + done, len - done, shift);
}

void shift_left_pair_neon(int32_t *left, int32_t *right, int32_t len, int shift) {
    shift_pair_by(left, right, len, vdupq_n_s32(shift));
    const int32_t done = len < 0 ? 0 : len & ~7;
    shift_left_pair(left + done, right + done, len - done, shift);
}

void shift_left_neon(int32_t *x, int32_t len, int shift) {
    const int32x4_t s = vdupq_n_s32(shift);
    int32_t i = 0;
    for (; i + 8 <= len; i += 8) {
        const int32x4x2_t v = vld1q_s32_x2(x + i);
        vst1q_s32_x2(x + i, (int32x4x2_t{{vshlq_s32(v.val[0], s), vshlq_s32(v.val[1], s)}}));
    }
    shift_left(x + i, len - i, shift);
}

void restore_to_output_neon(int32_t *left, int32_t *right, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const int32x4x2_t l = vld1q_s32_x2(left + i), r = vld1q_s32_x2(right + i);
        vst1q_s32_x2(left + i, (int32x4x2_t{{vshrq_n_s32(vshlq_n_s32(l.val[0], 3), 16),
                                            vshrq_n_s32(vshlq_n_s32(l.val[1], 3), 16)}}));
        vst1q_s32_x2(right + i, (int32x4x2_t{{vshrq_n_s32(vshlq_n_s32(r.val[0], 3), 16),
                                             vshrq_n_s32(vshlq_n_s32(r.val[1], 3), 16)}}));
    }
    restore_to_output_portable(left + i, right + i, n - i);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
