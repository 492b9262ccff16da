// framing.cpp - analysis windowing, spectrum completion and overlap-add of
// the centre frame.
#include "spectral/framing.h"

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace az {

void shift_and_mirror(ComplexQ31 *s) {
    for (int k = 0; k <= 256; ++k) s[k] = {asr32(s[k].re, 3), asr32(s[k].im, 3)};
    for (int k = 257; k < 512; ++k) s[k] = {s[512 - k].re, neg32(s[512 - k].im)};
}

}  // namespace az

extern "C" {

// Windows 256 samples of each channel into one complex half frame: left to
// re, right to im, each (x * win) >> 37 in 64 bits, i.e. x times the Q31
// window divided by 64. For |x| <= 2^28 the result is below 2^22.
void az_fill_cpxbuf(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win) {
    for (int i = 0; i < 256; ++i) {
        dst[i] = {az::lo32(az::asr64(az::mul64(left[i], win[i]), 37)),
                  az::lo32(az::asr64(az::mul64(right[i], win[i]), 37))};
    }
}

// Completes the three spectra: each /8 over bins 0..256 and mirrored.
void az_get_cpx_conj(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    az::shift_and_mirror(s1);
    az::shift_and_mirror(s2);
    az::shift_and_mirror(s3);
}

// As az_get_cpx_conj on s1, and on s2 when it is not null.
void az_get_cpx_conj2(ComplexQ31 *s1, ComplexQ31 *s2) {
    az::shift_and_mirror(s1);
    if (s2 != nullptr) az::shift_and_mirror(s2);
}

// Clears the overlap history of az_overlabadd.
void az_overlabadd_init(AzCntrState *st) {
    for (int32_t &h : st->overlab_hist) h = 0;
}

// Overlap-add of an inverse frame with the Q31 synthesis window: the first
// half, windowed, is added to the history (wrapping, unsaturated) into out;
// the second half, windowed, becomes the history. Products >> 31, low word.
// Real parts feed outA/histA; imaginary parts feed outB/histB only when outB
// is given (histB is then required too).
void az_overlabadd(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                   const ComplexQ31 *spectrum, const int32_t *win) {
    for (int i = 0; i < 256; ++i) {
        outA[i] = az::add32(histA[i], az::mul32_q31(win[i], spectrum[i].re));
        histA[i] = az::mul32_q31(win[256 + i], spectrum[256 + i].re);
        if (outB != nullptr) {
            outB[i] = az::add32(histB[i], az::mul32_q31(win[i], spectrum[i].im));
            histB[i] = az::mul32_q31(win[256 + i], spectrum[256 + i].im);
        }
    }
}

}  // extern "C"
