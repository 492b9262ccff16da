// headroom_arm.cpp - portable form of the exported headroom variants with a
// shift argument. The ARM form works in passes of 16 samples per channel, so
// callers must give a pair count m = count / 2 that is a positive multiple of
// 8; this form accepts any m with the same results.
#include "arm_features.h"

#if !AZ_ARM_DSP

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace {

// Samples 0..2m-1 (m = count / 2) of left and right through op(x, shift), in
// place; cntr is not touched.
template <int32_t (*op)(int32_t, int)>
void shift_pairs(AudioZoomInstance *inst, int32_t shift) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    for (int32_t i = 0; i < len; ++i) {
        b->left[i] = op(b->left[i], shift);
        b->right[i] = op(b->right[i], shift);
    }
}

}  // namespace

extern "C" {

// Arithmetic shift right by shift (0..31): the scale drops by 2^shift,
// rounding toward minus infinity.
void az_apply_headroom_arm(AudioZoomInstance *inst, int32_t shift) { shift_pairs<az::asr32>(inst, shift); }

// Shift left by shift (0..31) without saturation: bits above bit 31 are lost.
void az_cmpns_headroom_arm(AudioZoomInstance *inst, int32_t shift) { shift_pairs<az::shl32>(inst, shift); }

}  // extern "C"

#endif  // !AZ_ARM_DSP
