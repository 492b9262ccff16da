// limiter.h - the limiter's frame gain, shared by the portable limiter and
// its fast forms. Internal to the library.
#ifndef AZ_CONDITIONING_LIMITER_H
#define AZ_CONDITIONING_LIMITER_H

#include <cstdint>

#include "tovelin_audiozoom.h"

namespace az {

// The gain of one frame of pair p whose peak magnitude is peak (0 ..
// 2^31 - 1): records the peak in the pair's ring and returns the Q15 gain
// (0 .. 32767) that brings the largest of the last lim_hold_frames peaks to
// the ceiling 0x0FFFFFFF, or -1 when that peak is at or below the ceiling
// and the frame stays unscaled.
int32_t frame_gain_q15(AzCntrState *st, int32_t p, int32_t peak);

// The limiter of tq_limiter_proc on n (even, <= 256) samples of left and
// right, pair 0 or 1, window the Q15 limiter window. Samples at x * 8192;
// the output is the previous call's input, |out| <= 0x0FFFFFFF.
void limit_block(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n, int32_t pair);

}  // namespace az

#endif  // AZ_CONDITIONING_LIMITER_H
