// word_passes_neon.cpp - NEON forms of the chain's word passes, each equal to
// its portable loop bit for bit: the headroom shifts (shift_right_pair,
// shift_left_pair, shift_left), the output pass of stages 12 and 13
// (restore_to_output) and the processing call's 16-bit host conversions
// (from_host16, to_host16). Eight words of each array per turn, two
// independent vectors for an in-order core; a run's last words (fewer than
// eight) go through the portable loop. SSHL by a lane count keeps the
// portable semantics: a negative count shifts right arithmetically, a
// positive one left, losing the bits above bit 31; counts 0..31.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "api/api.h"
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms_isa.h"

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
    restore_to_output(left + i, right + i, n - i);
}

// Eight frames de-interleaved by LD2 into the left and right 16-bit values,
// each widened to a word with 16 zero bits below (SHLL #16).
void from_host16_neon(const int16_t *src, int32_t *left, int32_t *right, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const int16x8x2_t f = vld2q_s16(src + 2 * i);
        vst1q_s32(left + i, vshll_n_s16(vget_low_s16(f.val[0]), 16));
        vst1q_s32(left + i + 4, vshll_n_s16(vget_high_s16(f.val[0]), 16));
        vst1q_s32(right + i, vshll_n_s16(vget_low_s16(f.val[1]), 16));
        vst1q_s32(right + i + 4, vshll_n_s16(vget_high_s16(f.val[1]), 16));
    }
    from_host16(src + 2 * i, left + i, right + i, n - i);
}

// The low halves of the words (XTN), interleaved by ST2.
void to_host16_neon(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const int16x8_t l = vcombine_s16(vmovn_s32(vld1q_s32(left + i)), vmovn_s32(vld1q_s32(left + i + 4)));
        const int16x8_t r = vcombine_s16(vmovn_s32(vld1q_s32(right + i)), vmovn_s32(vld1q_s32(right + i + 4)));
        vst2q_s16(dst + 2 * i, (int16x8x2_t{{l, r}}));
    }
    to_host16(left + i, right + i, dst + 2 * i, n - i);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
