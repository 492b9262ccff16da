// PLACEHOLDER (to be replaced by the biquad section).
#include "tovelin_audiozoom.h"

AzBiquadState iir32str[28];

extern "C" void Tavo_BQ_narrow_sh2sh(int32_t *, int32_t, const AzBiquadCoef *, AzBiquadState *) {}
