// limiter_arm.cpp - the limiter step kernels on ARMv5TE. The windowing
// kernels take the window two entries per word load (the window must be
// 4-byte aligned) and multiply with SMULWB / SMULWT, four samples per pass
// (counts are positive multiples of 4); the per-sample gain uses SMULL and
// SMLAL, which GCC emits for the 64-bit products and sums of fixed_point.h.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "arm/fixed_point_arm.h"
#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace {

using az::arm::smulwb_x2;
using az::arm::smulwt_x2;

// The four window products of one pass, for samples i..i+3 of x.
struct Quad {
    int32_t v[4];
};
inline Quad window_quad(const int16_t *window, const int32_t *x, int32_t i) {
    const int32_t w01 = az::arm::pair_word(window + i), w23 = az::arm::pair_word(window + i + 2);
    return {{smulwb_x2(x[i], w01), smulwt_x2(x[i + 1], w01), smulwb_x2(x[i + 2], w23), smulwt_x2(x[i + 3], w23)}};
}

}  // namespace

extern "C" {

// Windowing with add: outA[i] += 2 ((a[i] window[i]) >> 16), outB likewise
// from b; window Q15, sums wrap.
void az_Limiter_Windowing_arm(const int16_t *window, const int32_t *a, const int32_t *b,
                              int32_t *outA, int32_t *outB, int32_t, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
        const Quad pa = window_quad(window, a, i), pb = window_quad(window, b, i);
        for (int k = 0; k < 4; ++k) {
            outA[i + k] = az::add32(outA[i + k], pa.v[k]);
            outB[i + k] = az::add32(outB[i + k], pb.v[k]);
        }
    }
}

// Windowing with store: outA[i] = 2 ((a[i] window[i]) >> 16), outB likewise.
void az_Limiter_Windowing_arm2(const int16_t *window, const int32_t *a, const int32_t *b,
                               int32_t *outA, int32_t *outB, int32_t, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
        const Quad pa = window_quad(window, a, i), pb = window_quad(window, b, i);
        for (int k = 0; k < 4; ++k) {
            outA[i + k] = pa.v[k];
            outB[i + k] = pb.v[k];
        }
    }
}

// Frame gain: a[i] = 2 ((a[i] (gain >> 16)) >> 16), b likewise; gain Q31,
// only its upper half (Q15) is used, straight from the word by SMULWT.
void az_Limiter_Windowing_arm3(int32_t gain, int32_t *a, int32_t *b, int32_t, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            a[i + k] = smulwt_x2(a[i + k], gain);
            b[i + k] = smulwt_x2(b[i + k], gain);
        }
    }
}

// az_Limiter_Apply_CompGain_arm is the portable form in ../limiter_arm.cpp:
// GCC compiles its 64-bit products to SMULL/SMLAL by itself.

}  // extern "C"

#endif  // AZ_ARM_DSP
