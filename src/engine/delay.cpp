// delay.cpp - the 256-sample delay line of left and right.
#include <cstring>

#include "engine/engine.h"
#include "tovelin_audiozoom.h"

namespace az {

// Each sample is swapped with the ring word at idx, so it leaves the ring
// exactly 256 samples after it entered, whatever the call sizes. Mode 1
// moves x and y; any other mode moves x only.
int32_t delay_frame(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx, int32_t count,
                    int32_t mode) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sx = x[i];
        x[i] = ring_x[idx];
        ring_x[idx] = sx;
        if (mode == 1) {
            const int32_t sy = y[i];
            y[i] = ring_y[idx];
            ring_y[idx] = sy;
        }
        idx = (idx + 1) & 255;
    }
    return idx;
}

}  // namespace az

extern "C" {

void az_doDelay_init(AudioZoomInstance *inst) {
    inst->delay_idx = 0;
    std::memset(inst->delay_left, 0, sizeof(inst->delay_left));
    std::memset(inst->delay_right, 0, sizeof(inst->delay_right));
}

int32_t az_Delay_frame_proc(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx,
                            int32_t count, int32_t mode) {
    return az::delay_frame(x, y, ring_x, ring_y, idx, count, mode);
}

}  // extern "C"
