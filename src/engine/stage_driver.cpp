// stage_driver.cpp - first step of the block chain: headroom, centre
// extraction, 256-sample delay of left/right and centre subtraction.
#include "engine/engine.h"
#include "fast_forms.h"
#include "fixed_point.h"

namespace az {

int32_t cntr_block[256];

}  // namespace az

extern "C" {

void AudioZoom_proc(AudioZoomInstance *inst) {
    if (inst->zoom_active == 0) return;  // block goes on unchanged
    az_apply_headroom(inst);             // left, right / 8
    audio_zoom_proc(inst);
}

// The centre that az_mkcntr_proc returns belongs to the block received 256
// samples earlier; the delay rings bring left and right to the same block.
// Samples are at x * 8192, so the subtractions stay inside 32 bits.
void audio_zoom_proc(AudioZoomInstance *inst) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t n = b->count;
    az_mkcntr_proc(inst, az::cntr_block);
    inst->delay_idx = az_fast_forms().delay(b->left, b->right, inst->delay_left, inst->delay_right,
                                            inst->delay_idx, n, 1);
    for (int32_t i = 0; i < n; ++i) {
        b->left[i] = az::sub32(b->left[i], az::cntr_block[i]);
        b->right[i] = az::sub32(b->right[i], az::cntr_block[i]);
        b->cntr[i] = az::cntr_block[i];
    }
}

}  // extern "C"
