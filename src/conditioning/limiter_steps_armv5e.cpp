// limiter_steps_armv5e.cpp - the windowing kernels of limiter_steps.cpp on
// ARMv5TE: the window two entries per word load (the window must be 4-byte
// aligned), each entry multiplied by SMULWB or SMULWT straight from the
// word, four samples per pass (counts are positive multiples of 4). The
// per-sample gain kernel keeps its one form: GCC emits SMULL / SMLAL for it.
#if defined(AZ_ARMV5E_FAST_FORMS)

#include "fixed_point.h"
#include "fixed_point_armv5e.h"
#include "conditioning/conditioning.h"
#include "tovelin_audiozoom.h"

namespace {

// 2 ((x w[15:0]) >> 16) and 2 ((x w[31:16]) >> 16): SMULWB / SMULWT, doubled.
inline int32_t smulwb_x2(int32_t x, int32_t w) { return az::shl32(az::armv5e::mul32_lo16(x, w), 1); }
inline int32_t smulwt_x2(int32_t x, int32_t w) { return az::shl32(az::armv5e::mul32_hi16(x, w), 1); }

// The four window products of one pass, for samples i..i+3 of x.
struct Quad {
    int32_t v[4];
};
inline Quad window_quad(const int16_t *window, const int32_t *x, int32_t i) {
    const int32_t w01 = az::armv5e::pair_word(window + i), w23 = az::armv5e::pair_word(window + i + 2);
    return {{smulwb_x2(x[i], w01), smulwt_x2(x[i + 1], w01), smulwb_x2(x[i + 2], w23), smulwt_x2(x[i + 3], w23)}};
}

}  // namespace

extern "C" {

// Windowing with add: outA[i] += 2 ((a[i] window[i]) >> 16), outB likewise
// from b; window Q15, sums wrap.
void az_Limiter_Windowing_arm_armv5e(const int16_t *window, const int32_t *a, const int32_t *b,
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
void az_Limiter_Windowing_arm2_armv5e(const int16_t *window, const int32_t *a, const int32_t *b,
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
void az_Limiter_Windowing_arm3_armv5e(int32_t gain, int32_t *a, int32_t *b, int32_t, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            a[i + k] = smulwt_x2(a[i + k], gain);
            b[i + k] = smulwt_x2(b[i + k], gain);
        }
    }
}

}  // extern "C"

#endif  // AZ_ARMV5E_FAST_FORMS
