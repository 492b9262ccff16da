// packing_shift_halving.cpp - the exported split and merge variants
// az_doubleDFT_arm and az_doubleIDFT_arm: the split halves by one arithmetic
// shift instead of truncating toward zero; the merge is the reference merge.
#include "spectral/packing.h"
#include "tovelin_audiozoom.h"

extern "C" {

// Split with halving by arithmetic shift: a negative odd sum or difference
// comes out one unit lower than in az_doubleDFT.
void az_doubleDFT_arm(ComplexQ31 *Z, ComplexQ31 *Y) { az::split_spectrum<az::asr1>(Z, Y); }

// The merge has no rounding step: identical to az_doubleIDFT.
void az_doubleIDFT_arm(ComplexQ31 *Z, const ComplexQ31 *Y) { az::merge_spectra(Z, Y); }

}  // extern "C"
