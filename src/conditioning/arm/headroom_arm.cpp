// headroom_arm.cpp - the headroom variants with a shift argument on ARMv5TE:
// passes of 16 samples per channel, each sample one shift (ASR or LSL by a
// register). Callers give a pair count m = count / 2 that is a positive
// multiple of 8, so 2m samples are whole passes.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace {

// Samples 0..2m-1 of left and right through op(x, shift), 16 per pass.
template <int32_t (*op)(int32_t, int)>
void shift_pairs(AudioZoomInstance *inst, int32_t shift) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    int32_t *l = b->left, *r = b->right;
    const int s = static_cast<int>(shift);
    for (int32_t pass = 0; pass < len; pass += 16, l += 16, r += 16) {
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) {
            l[i] = op(l[i], s);
            r[i] = op(r[i], s);
        }
    }
}

}  // namespace

extern "C" {

// left and right shifted right arithmetically by shift (0..31), in place:
// the scale drops by 2^shift, rounding toward minus infinity. cntr is not
// touched.
void az_apply_headroom_arm(AudioZoomInstance *inst, int32_t shift) { shift_pairs<az::asr32>(inst, shift); }

// left and right shifted left by shift (0..31) without saturation: bits
// above bit 31 are lost. cntr is not touched.
void az_cmpns_headroom_arm(AudioZoomInstance *inst, int32_t shift) { shift_pairs<az::shl32>(inst, shift); }

}  // extern "C"

#endif  // AZ_ARM_DSP
