// packing_arm.cpp - the split and merge variants on ARMv5TE. Neither needs
// a multiply: the split halves by one arithmetic shift (a single ASR), the
// merge is the reference merge.
#include "arm_features.h"

#if AZ_ARM_DSP

#include "spectral/packing.h"

extern "C" {

// Split with halving by arithmetic shift: a negative odd sum or difference
// comes out one unit lower than in az_doubleDFT.
void az_doubleDFT_arm(ComplexQ31 *Z, ComplexQ31 *Y) { az::split_spectrum<az::asr1>(Z, Y); }

// Identical to az_doubleIDFT.
void az_doubleIDFT_arm(ComplexQ31 *Z, const ComplexQ31 *Y) { az::merge_spectra(Z, Y); }

}  // extern "C"

#endif  // AZ_ARM_DSP
