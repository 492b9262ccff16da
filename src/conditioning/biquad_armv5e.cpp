// biquad_armv5e.cpp - the three-channel 100 Hz high-pass on ARMv5TE: each
// channel through the register-resident section of biquad_armv5e.S.
#include "conditioning/conditioning.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" void az_biquad_run_armv5e(int32_t *samples, int32_t n, const AzBiquadCoef *coef, AzBiquadState *state);

namespace az {

void highpass3_armv5e(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]) {
    if (n < 1) return;
    for (int c = 0; c < 3; ++c) az_biquad_run_armv5e(ch[c], n, coef, st[c]);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
