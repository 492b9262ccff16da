// packing.cpp - one complex transform for two real channels: the split of
// its spectrum into the two channel spectra and the reverse merge.
//
// Scaling: the split keeps the transform's scale (bins 1..255 are half a sum
// of two bins, which is the bin itself for a complete spectrum); the merge
// neither halves nor scales.
#include "spectral/packing.h"

namespace az {

void merge_spectra(ComplexQ31 *Z, const ComplexQ31 *Y) {
    Z[0].im = Y[0].re;
    for (int k = 1; k < 256; ++k) {
        const ComplexQ31 z = Z[k], y = Y[k];
        Z[k] = {sub32(z.re, y.im), add32(z.im, y.re)};
        Z[512 - k] = {add32(z.re, y.im), sub32(y.re, z.im)};
    }
    Z[256].im = Y[256].re;
}

}  // namespace az

extern "C" {

// Split with half(v) truncating toward zero. Every element of Y is written.
void az_doubleDFT(ComplexQ31 *Z, ComplexQ31 *Y) { az::split_spectrum<az::half32>(Z, Y); }

void az_doubleIDFT(ComplexQ31 *Z, const ComplexQ31 *Y) { az::merge_spectra(Z, Y); }

}  // extern "C"
