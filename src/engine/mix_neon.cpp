// mix_neon.cpp - the zoom mix on AArch64 with NEON, four samples per turn,
// bit for bit mix_block: the same single-precision steps per lane (SCVTF
// rounds to nearest as the scalar conversion does; FMUL and FADD round after
// each operation, never fused; the FPCR applies to vector and scalar alike),
// the centre's product computed once for both channels. FCVTZS truncates
// toward zero and gives 0 for a NaN and the nearest limit beyond the 32-bit
// range, as trunc_to_int32; then saturation to 16 bits.
#if defined(AZ_NEON_FAST_FORMS)

#include <arm_neon.h>

#include "engine/engine.h"
#include "kernels.h"

namespace az {

namespace {

inline int32x4_t mix4(int32x4_t v, float32x4_t q, float32x4_t ambient) {
    const float32x4_t s = vaddq_f32(vmulq_f32(vcvtq_f32_s32(v), ambient), q);
    return vmaxq_s32(vminq_s32(vcvtq_s32_f32(s), vdupq_n_s32(32767)), vdupq_n_s32(-32768));
}

}  // namespace

void mix_block_neon(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain) {
    const float32x4_t ambient = vdupq_n_f32(ambient_gain), centre = vdupq_n_f32(centre_gain);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const float32x4_t q = vmulq_f32(vcvtq_f32_s32(vld1q_s32(cntr + i)), centre);
        vst1q_s32(left + i, mix4(vld1q_s32(left + i), q, ambient));
        vst1q_s32(right + i, mix4(vld1q_s32(right + i), q, ambient));
    }
    for (; i < n; ++i) {
        left[i] = mix_sample(left[i], cntr[i], ambient_gain, centre_gain);
        right[i] = mix_sample(right[i], cntr[i], ambient_gain, centre_gain);
    }
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
