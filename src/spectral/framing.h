// framing.h - helpers shared by the framing kernels and their variants.
#ifndef AZ_SPECTRAL_FRAMING_H
#define AZ_SPECTRAL_FRAMING_H

#include "tovelin_audiozoom.h"

namespace az {

// One spectrum of 512 bins: bins 0..256 >> 3 (both parts, toward minus
// infinity), then bins 257..511 = conjugates of bins 255..1, completing a
// real signal's spectrum.
void shift_and_mirror(ComplexQ31 *s);

}  // namespace az

#endif  // AZ_SPECTRAL_FRAMING_H
