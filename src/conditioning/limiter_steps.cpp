// limiter_steps.cpp - the exported limiter step kernels: windowing with add
// or store, frame gain, per-sample gain smoothing. Callers give counts that
// are positive multiples of 4 and 4-byte aligned windows (the ARMv5TE
// windowing kernels of limiter_steps_armv5e.cpp, which the three below take
// where the ARMv5TE tier is selected, read two window entries per word);
// these forms give the same results for any count.
#include "conditioning/conditioning.h"
#include "fast_forms.h"
#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace {

// 2 ((x w) >> 16): the upper 32 bits of the 32 x 16 product, doubled with
// wrap; the Q15 product with its lowest bit clear.
inline int32_t mul_x16_dbl(int32_t x, int16_t w) { return az::shl32(az::mul32x16_hi(x, w), 1); }

}  // namespace

extern "C" {

// Windowing with add: outA[i] += 2 ((a[i] window[i]) >> 16), outB likewise
// from b; window Q15, sums wrap.
void az_Limiter_Windowing_arm(const int16_t *window, const int32_t *a, const int32_t *b,
                              int32_t *outA, int32_t *outB, [[maybe_unused]] int32_t unused, int32_t n) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) return az_Limiter_Windowing_arm_armv5e(window, a, b, outA, outB, unused, n);
#endif
    for (int32_t i = 0; i < n; ++i) {
        outA[i] = az::add32(outA[i], mul_x16_dbl(a[i], window[i]));
        outB[i] = az::add32(outB[i], mul_x16_dbl(b[i], window[i]));
    }
}

// Windowing with store: outA[i] = 2 ((a[i] window[i]) >> 16), outB likewise.
void az_Limiter_Windowing_arm2(const int16_t *window, const int32_t *a, const int32_t *b,
                               int32_t *outA, int32_t *outB, [[maybe_unused]] int32_t unused, int32_t n) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) return az_Limiter_Windowing_arm2_armv5e(window, a, b, outA, outB, unused, n);
#endif
    for (int32_t i = 0; i < n; ++i) {
        outA[i] = mul_x16_dbl(a[i], window[i]);
        outB[i] = mul_x16_dbl(b[i], window[i]);
    }
}

// Frame gain: a[i] = 2 ((a[i] (gain >> 16)) >> 16), b likewise; gain Q31,
// only its upper half (Q15) is used.
void az_Limiter_Windowing_arm3(int32_t gain, int32_t *a, int32_t *b, [[maybe_unused]] int32_t unused, int32_t n) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    if (az_armv5e_selected()) return az_Limiter_Windowing_arm3_armv5e(gain, a, b, unused, n);
#endif
    const int16_t g_q15 = az::hi16(gain);
    for (int32_t i = 0; i < n; ++i) {
        a[i] = mul_x16_dbl(a[i], g_q15);
        b[i] = mul_x16_dbl(b[i], g_q15);
    }
}

}  // extern "C"

// The per-sample gain kernel serves every target: its 64-bit products are
// SMULL/SMLAL on ARM as the compiler emits them.
extern "C" {

// Per-sample gain smoothing: before each sample the Q31 gain moves toward
// target, gain = (coef_target target + coef_prev gain) >> 31 (64-bit sum,
// wrapping, low 32 bits kept), then a[i] = (gain a[i]) >> 31 and b likewise.
// Writes the last gain to gain_out and the largest output magnitude (|-2^31|
// saturated to 2^31 - 1; 0 if all outputs are 0) to peak_out.
void az_Limiter_Apply_CompGain_arm(int32_t *a, int32_t *b, int32_t target, int32_t gain, int32_t n,
                                   AzCompGainParams *params) {
    const int64_t pull = az::mul64(params->coef_target, target);
    const int32_t coef_prev = params->coef_prev;
    int32_t peak = 0;
    for (int32_t i = 0; i < n; ++i) {
        gain = az::lo32(az::asr64(az::add64(pull, az::mul64(coef_prev, gain)), 31));
        a[i] = az::mul32_q31(gain, a[i]);
        b[i] = az::mul32_q31(gain, b[i]);
        const int32_t ma = az::abs32_sat(a[i]), mb = az::abs32_sat(b[i]);
        if (ma > peak) peak = ma;
        if (mb > peak) peak = mb;
    }
    params->gain_out = gain;
    params->peak_out = peak;
}

}  // extern "C"
