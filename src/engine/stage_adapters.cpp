// stage_adapters.cpp - the exported functions of stages 1 to 6 on the
// instance's channel buffers, over the same kernels the chain calls.
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fixed_point.h"
#include "kernels.h"
#include "spectral/spectral.h"
#include "tovelin_audiozoom.h"

namespace {

// Ambience and centre channel: left[i] -= centre[i], right[i] -= centre[i]
// (wrapping; the headroom keeps them in range), cntr[i] = centre[i].
void subtract_centre(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        left[i] = az::sub32(left[i], centre[i]);
        right[i] = az::sub32(right[i], centre[i]);
        cntr[i] = centre[i];
    }
}

}  // namespace

extern "C" {

// Stages 1 to 6 on the block inst->buffers points at (count samples).
void AudioZoom_proc(AudioZoomInstance *inst) {
    if (inst->zoom_active == 0) return;  // block goes on unchanged
    az_apply_headroom(inst);             // left, right / 8
    audio_zoom_proc(inst);
}

// Stages 2 to 6: the centre that the frame returns belongs to the block
// received 256 samples earlier; the delay rings bring left and right to the
// same block.
void audio_zoom_proc(AudioZoomInstance *inst) {
    AzChannelBuffers *b = inst->buffers;
    const int32_t n = b->count;
    int32_t *const centre = az::process_context.cntr_block;
    az::centre_frame(inst, b->left, b->right, centre, az::separation_portable);
    inst->delay_idx = az::delay_frame(b->left, b->right, inst->delay_left, inst->delay_right, inst->delay_idx, n, 1);
    subtract_centre(b->left, b->right, b->cntr, centre, n);
}

}  // extern "C"
