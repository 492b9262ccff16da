// conditioning.h - internal interface of the output conditioning: headroom
// shifts, the 16-bit biquad section and the look-ahead limiter on explicit
// buffers. The exported functions that take the instance are adapters over
// these.
#ifndef AZ_CONDITIONING_CONDITIONING_H
#define AZ_CONDITIONING_CONDITIONING_H

#include <cstdint>

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace az {

// The headroom shifts, inline so that the chain's constant shifts compile
// to immediate shifts. x[i] >> shift (arithmetic) for i < len, in place.
inline void shift_right(int32_t *x, int32_t len, int shift) {
    for (int32_t i = 0; i < len; ++i) x[i] = asr32(x[i], shift);
}
// x[i] << shift (bits above bit 31 lost) for i < len, in place.
inline void shift_left(int32_t *x, int32_t len, int shift) {
    for (int32_t i = 0; i < len; ++i) x[i] = shl32(x[i], shift);
}
// The same for left and right, sample by sample.
inline void shift_right_pair(int32_t *left, int32_t *right, int32_t len, int shift) {
    for (int32_t i = 0; i < len; ++i) {
        left[i] = asr32(left[i], shift);
        right[i] = asr32(right[i], shift);
    }
}
inline void shift_left_pair(int32_t *left, int32_t *right, int32_t len, int shift) {
    for (int32_t i = 0; i < len; ++i) {
        left[i] = shl32(left[i], shift);
        right[i] = shl32(right[i], shift);
    }
}

// The biquad of Tavo_BQ_narrow_sh2sh: n >= 1 16-bit values held in 32-bit
// words, filtered in place with Q30 coefficients; output saturated to 16 bits.
void biquad_sh2sh(int32_t *samples, int32_t n, const AzBiquadCoef &coef, AzBiquadState &state);

// The largest magnitude among yl[0..n-1] and yr[0..n-1], starting from 0; a
// sample of -2^31 counts as 2^31 - 1, the largest a signed peak entry holds.
int32_t frame_peak(const int32_t *yl, const int32_t *yr, int32_t n);

// The frame-gain step of the limiter for a frame with this peak on pair p:
// the peak enters the pair's ring, and the gain of the largest of the last
// lim_hold_frames peaks is returned in Q15 (0..32767), or -1 when that
// held peak is at or below the ceiling 0x0FFFFFFF (the frame stays
// unscaled).
int32_t held_gain_q15(AzCntrState *st, int32_t p, int32_t peak);

// The limiter reset of az_limiter_init for a rate in Hz.
void limiter_init(AzCntrState &st, int32_t rate_hz);

}  // namespace az

#if defined(AZ_ARMV5E_FAST_FORMS)
extern "C" {
// The ARMv5TE bodies of the three exported limiter windowing kernels
// (limiter_steps_armv5e.cpp), taken where the ARMv5TE tier is selected.
void az_Limiter_Windowing_arm_armv5e(const int16_t *window, const int32_t *a, const int32_t *b, int32_t *outA,
                                     int32_t *outB, int32_t unused, int32_t n);
void az_Limiter_Windowing_arm2_armv5e(const int16_t *window, const int32_t *a, const int32_t *b, int32_t *outA,
                                      int32_t *outB, int32_t unused, int32_t n);
void az_Limiter_Windowing_arm3_armv5e(int32_t gain, int32_t *a, int32_t *b, int32_t unused, int32_t n);
}
#endif

#endif  // AZ_CONDITIONING_CONDITIONING_H
