// delay_neon.cpp - NEON form of delay_subtract_to16 (stages 5 to 7 of the
// block chain), equal to it bit for bit: the sample-by-sample exchange with
// the rings runs as runs of samples up to the rings' end, eight samples per
// turn, with the same wrapping subtraction and arithmetic shift.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "engine/engine.h"
#include "kernels.h"

namespace az {

// idx in 0..255; the rings, the channels and the centre do not overlap.
int32_t delay_subtract_to16_neon(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n) {
    int32_t i = 0;
    while (i < n) {
        const int32_t run_end = i + (n - i < 256 - idx ? n - i : 256 - idx);
        for (; i + 8 <= run_end; i += 8, idx += 8) {
            const int32x4x2_t dl = vld1q_s32_x2(ring_l + idx), dr = vld1q_s32_x2(ring_r + idx);
            const int32x4x2_t c = vld1q_s32_x2(centre + i);
            vst1q_s32_x2(ring_l + idx, vld1q_s32_x2(left + i));
            vst1q_s32_x2(ring_r + idx, vld1q_s32_x2(right + i));
            vst1q_s32_x2(left + i, (int32x4x2_t{{vshrq_n_s32(vsubq_s32(dl.val[0], c.val[0]), 16),
                                                vshrq_n_s32(vsubq_s32(dl.val[1], c.val[1]), 16)}}));
            vst1q_s32_x2(right + i, (int32x4x2_t{{vshrq_n_s32(vsubq_s32(dr.val[0], c.val[0]), 16),
                                                 vshrq_n_s32(vsubq_s32(dr.val[1], c.val[1]), 16)}}));
            vst1q_s32_x2(cntr + i, (int32x4x2_t{{vshrq_n_s32(c.val[0], 16), vshrq_n_s32(c.val[1], 16)}}));
        }
        // The run's last samples (fewer than eight) as the portable pass.
        idx = delay_subtract_to16_portable(left + i, right + i, cntr + i, centre + i, ring_l, ring_r, idx & 255, run_end - i);
        i = run_end;
    }
    return idx;
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
