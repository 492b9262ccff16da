// headroom.cpp - the chain's three bits of headroom and their compensation,
// and the exported variants with a shift argument (az_apply_headroom_arm,
// az_cmpns_headroom_arm).
#include "conditioning/conditioning.h"
#include "tovelin_audiozoom.h"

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
