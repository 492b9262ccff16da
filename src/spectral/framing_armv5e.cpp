// framing_armv5e.cpp - the analysis windowing (az_fill_cpxbuf), the
// overlap-add (az_overlabadd) and the spectrum completion (az_get_cpx_conj)
// on ARMv5TE, their loops in framing_armv5e.S. The completion runs in one
// pass per spectrum: each bin k = 1..255 is shifted once and written both
// to k and, conjugated (wrapping negation), to 512 - k, instead of a shift
// pass and a mirror pass that reads the shifted bins back; the result is
// that of the portable two-pass form bit for bit.
#include "fixed_point.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

// The windowing, overlap-add and completion loops (framing_armv5e.S).
extern "C" void az_fill_run_armv5e(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
extern "C" void az_ola_run_armv5e(int32_t *out, int32_t *hist, const ComplexQ31 *spectrum, const int32_t *win);
extern "C" void az_complete_armv5e(ComplexQ31 *s);

namespace az {

void fill_armv5e(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win) {
    az_fill_run_armv5e(left, right, dst, win);
}

// az_overlabadd; the two-output form (outB given) is the portable one.
void overlap_add_armv5e(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                        const int32_t *win) {
    if (outB != nullptr) {
        az_overlabadd(outA, outB, histA, histB, spectrum, win);
        return;
    }
    az_ola_run_armv5e(outA, histA, spectrum, win);
}

void cpx_conj_armv5e(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    az_complete_armv5e(s1);
    az_complete_armv5e(s2);
    az_complete_armv5e(s3);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
