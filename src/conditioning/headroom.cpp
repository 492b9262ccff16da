// headroom.cpp - the chain's three bits of headroom and their compensation,
// the output pass of stages 12 and 13, and the exported variants with a shift argument (az_apply_headroom_arm,
// az_cmpns_headroom_arm).
#include "conditioning/conditioning.h"
#include "fixed_point.h"
#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

// The chain's word shifts as kernels of their own, for the selection.
void shift_right_pair_portable(int32_t *left, int32_t *right, int32_t len, int shift) {
    shift_right_pair(left, right, len, shift);
}
void shift_right_portable(int32_t *x, int32_t len, int shift) { shift_right(x, len, shift); }
void shift_left_pair_portable(int32_t *left, int32_t *right, int32_t len, int shift) {
    shift_left_pair(left, right, len, shift);
}
void shift_left_portable(int32_t *x, int32_t len, int shift) { shift_left(x, len, shift); }

// Stages 12 and 13: (x << 3) >> 16, the headroom restored (bits above bit
// 31 lost) and the output units taken.
void restore_to_output_portable(int32_t *left, int32_t *right, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        left[i] = asr32(shl32(left[i], 3), 16);
        right[i] = asr32(shl32(right[i], 3), 16);
    }
}

}  // namespace az

extern "C" {

// left and right, samples 0..2m-1 with m = count / 2, divided by 8 by an
// arithmetic shift (round toward minus infinity): full scale to x * 8192.
void az_apply_headroom(AudioZoomInstance *inst) {
    AzChannelBuffers *b = inst->buffers;
    az::shift_right_pair(b->left, b->right, 2 * (b->count / 2), 3);
}

// left, right and cntr, samples 0..2m-1, multiplied by 8 without saturation
// (the top three bits are lost; the limiter's ceiling 0x0FFFFFFF keeps left
// and right inside the range).
void az_cmpns_headroom(AudioZoomInstance *inst) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    az::shift_left_pair(b->left, b->right, len, 3);
    az::shift_left(b->cntr, len, 3);
}

// left and right, samples 0..2m-1, shifted right arithmetically by shift
// (0..31): the scale drops by 2^shift, rounding toward minus infinity. cntr
// is not touched. Callers give a pair count m = count / 2 that is a positive
// multiple of 8; this form accepts any m with the same results.
void az_apply_headroom_arm(AudioZoomInstance *inst, int32_t shift) {
    AzChannelBuffers *b = inst->buffers;
    az::shift_right_pair(b->left, b->right, 2 * (b->count / 2), static_cast<int>(shift));
}

// left and right shifted left by shift (0..31) without saturation: bits
// above bit 31 are lost. cntr is not touched. Same pair counts.
void az_cmpns_headroom_arm(AudioZoomInstance *inst, int32_t shift) {
    AzChannelBuffers *b = inst->buffers;
    az::shift_left_pair(b->left, b->right, 2 * (b->count / 2), static_cast<int>(shift));
}

}  // extern "C"
