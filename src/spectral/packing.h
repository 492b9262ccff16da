// packing.h - two-real-channel spectrum split and merge (512 bins), shared by
// the reference kernels and their ARM-arithmetic variants.
#ifndef AZ_SPECTRAL_PACKING_H
#define AZ_SPECTRAL_PACKING_H

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace az {

// Splits X (in Z, natural order) of left + j right into the complete left
// spectrum (Z) and right spectrum (Y): bins 1..255 are halve(sum or
// difference of the mirror pair), bins 0 and 256 are taken whole. Mirror bins
// take the negation of the halved imaginary part. Sums wrap at 32 bits.
// One mirror pair k, 512 - k (1 <= k <= 255) of the split.
template <int32_t (*halve)(int32_t)>
void split_pair(ComplexQ31 *Z, ComplexQ31 *Y, int k) {
    const ComplexQ31 a = Z[k], b = Z[512 - k];
    const int32_t p = halve(add32(a.re, b.re)), q = halve(sub32(a.im, b.im));
    const int32_t r = halve(add32(a.im, b.im)), s = halve(sub32(b.re, a.re));
    Z[k] = {p, q};
    Z[512 - k] = {p, neg32(q)};
    Y[k] = {r, s};
    Y[512 - k] = {r, neg32(s)};
}

template <int32_t (*halve)(int32_t)>
void split_spectrum(ComplexQ31 *Z, ComplexQ31 *Y) {
    Y[0] = {Z[0].im, 0};
    Z[0].im = 0;
    for (int k = 1; k < 256; ++k) split_pair<halve>(Z, Y, k);
    Y[256] = {Z[256].im, 0};
    Z[256].im = 0;
}

// Merges real-signal spectra Z and Y (bins 0..256 read) into W = Z + jY over
// all 512 bins, in Z. No scaling; the old bins 257..511 of Z are not read.
void merge_spectra(ComplexQ31 *Z, const ComplexQ31 *Y);

// Arithmetic shift right by one (toward minus infinity), the ARM halving.
constexpr int32_t asr1(int32_t v) { return asr32(v, 1); }

}  // namespace az

#endif  // AZ_SPECTRAL_PACKING_H
