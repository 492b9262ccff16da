// headroom_arm.cpp - portable form of the exported headroom variants with a
// shift argument. The ARM form works in passes of 16 samples per channel, so
// callers must give a pair count m = count / 2 that is a positive multiple of
// 8; this form accepts any m with the same results.
#include "arm_features.h"

#if !AZ_ARM_DSP

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

extern "C" {

// left and right, samples 0..2m-1 (m = count / 2), arithmetic shift right by
// shift (0..31), in place: the scale drops by 2^shift, rounding toward minus
// infinity. cntr is not touched.
void az_apply_headroom_arm(AudioZoomInstance *inst, int32_t shift) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    for (int32_t i = 0; i < len; ++i) {
        b->left[i] = az::asr32(b->left[i], shift);
        b->right[i] = az::asr32(b->right[i], shift);
    }
}

// left and right, samples 0..2m-1, shifted left by shift (0..31) without
// saturation: bits above bit 31 are lost. cntr is not touched.
void az_cmpns_headroom_arm(AudioZoomInstance *inst, int32_t shift) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    for (int32_t i = 0; i < len; ++i) {
        b->left[i] = az::shl32(b->left[i], shift);
        b->right[i] = az::shl32(b->right[i], shift);
    }
}

}  // extern "C"

#endif  // !AZ_ARM_DSP
