// headroom.cpp - the chain's three bits of headroom and their compensation.
#include "fixed_point.h"
#include "tovelin_audiozoom.h"

extern "C" {

// left and right, samples 0..2m-1 with m = count / 2, divided by 8 by an
// arithmetic shift (round toward minus infinity): full scale to x * 8192.
void az_apply_headroom(AudioZoomInstance *inst) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    for (int32_t i = 0; i < len; ++i) {
        b->left[i] = az::asr32(b->left[i], 3);
        b->right[i] = az::asr32(b->right[i], 3);
    }
}

// left, right and cntr, samples 0..2m-1, multiplied by 8 without saturation
// (the top three bits are lost; the limiter's ceiling 0x0FFFFFFF keeps left
// and right inside the range).
void az_cmpns_headroom(AudioZoomInstance *inst) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t len = 2 * (b->count / 2);
    for (int32_t i = 0; i < len; ++i) {
        b->left[i] = az::shl32(b->left[i], 3);
        b->right[i] = az::shl32(b->right[i], 3);
        b->cntr[i] = az::shl32(b->cntr[i], 3);
    }
}

}  // extern "C"
