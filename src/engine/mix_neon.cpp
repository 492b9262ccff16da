// mix_neon.cpp - the zoom mix on AArch64 with NEON, four samples per turn,
// bit for bit mix_block: the same single-precision steps per lane (SCVTF
// rounds to nearest as the scalar conversion does; FMUL and FADD round after
// each operation, never fused; the FPCR applies to vector and scalar alike),
// the centre's product computed once for both channels. FCVTZS truncates
// toward zero and gives 0 for a NaN and the nearest limit beyond the 32-bit
// range, as trunc_to_int32; then saturation to 16 bits.
//
// On ARMv7-A the same source gives VCVT, VMUL and VADD, which always round
// to nearest (the environment the library runs in) and flush subnormal
// operands and results to zero, where the scalar steps of mix_block keep
// them. The output is the same all the same: a converted sample is an
// integer, never subnormal; a product v g with v != 0 and g normal has
// |v g| >= |g| >= 2^-126, never subnormal; a subnormal sum truncates to 0
// whether flushed or not; and a subnormal gain, flushed to 0, drops a
// product of magnitude below 2^31 2^-126 = 2^-95, which cannot change a sum
// of magnitude 1 or more (half its unit in the last place is at least
// 2^-24) and cannot lift a smaller one to 1: the truncation is the same.
// NaN and infinities are not flushed; VCVT gives 0 for a NaN and the
// nearest limit beyond the range, as FCVTZS.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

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
    // Eight samples per turn: six independent chains of conversion,
    // products, sum and conversion back, for an in-order core to overlap.
    for (; i + 8 <= n; i += 8) {
        const float32x4_t q0 = vmulq_f32(vcvtq_f32_s32(vld1q_s32(cntr + i)), centre);
        const float32x4_t q1 = vmulq_f32(vcvtq_f32_s32(vld1q_s32(cntr + i + 4)), centre);
        const int32x4_t l0 = mix4(vld1q_s32(left + i), q0, ambient), l1 = mix4(vld1q_s32(left + i + 4), q1, ambient);
        const int32x4_t r0 = mix4(vld1q_s32(right + i), q0, ambient), r1 = mix4(vld1q_s32(right + i + 4), q1, ambient);
        vst1q_s32(left + i, l0);
        vst1q_s32(left + i + 4, l1);
        vst1q_s32(right + i, r0);
        vst1q_s32(right + i + 4, r1);
    }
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

// These steps hold for words of any range, with no check of the block:
// the mix of bounded inputs is the same form.
void mix_block16_neon(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain) {
    mix_block_neon(left, right, cntr, n, centre_gain, ambient_gain);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
