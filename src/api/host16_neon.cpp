// host16_neon.cpp - NEON forms of the processing call's 16-bit host
// conversions, equal to from_host16_portable and to_host16_portable bit for
// bit. Eight frames per turn; the last frames (fewer than eight) go through
// the portable loop.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "kernels.h"

namespace az {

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
    from_host16_portable(src + 2 * i, left + i, right + i, n - i);
}

// The low halves of the words (XTN), interleaved by ST2.
void to_host16_neon(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const int16x8_t l = vcombine_s16(vmovn_s32(vld1q_s32(left + i)), vmovn_s32(vld1q_s32(left + i + 4)));
        const int16x8_t r = vcombine_s16(vmovn_s32(vld1q_s32(right + i)), vmovn_s32(vld1q_s32(right + i + 4)));
        vst2q_s16(dst + 2 * i, (int16x8x2_t{{l, r}}));
    }
    to_host16_portable(left + i, right + i, dst + 2 * i, n - i);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
