// delay.cpp - the 256-sample delay line of left and right.
#include <cstring>

#include "engine/engine.h"
#include "fixed_point.h"
#include "kernels.h"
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

// Stages 5 to 7 in one pass: the words of delay_frame in mode 1, the
// centre subtracted and both shifted to 16-bit units in turn.
int32_t delay_subtract_to16_portable(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                     int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t dl = ring_l[idx], dr = ring_r[idx], c = centre[i];
        ring_l[idx] = left[i];
        ring_r[idx] = right[i];
        left[i] = asr32(sub32(dl, c), 16);
        right[i] = asr32(sub32(dr, c), 16);
        cntr[i] = asr32(c, 16);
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
