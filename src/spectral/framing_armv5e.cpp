// framing_armv5e.cpp - the analysis windowing (az_fill_cpxbuf), the
// overlap-add (az_overlabadd) and the spectrum completion (az_get_cpx_conj)
// on ARMv5TE. The completion runs in
// one pass per spectrum: each bin k = 1..255 is shifted once and
// written both to k and, conjugated (wrapping negation), to 512 - k,
// instead of a shift pass and a mirror pass that reads the shifted bins
// back. The order of the
// writes does not matter (bin 512 - k depends only on bin k), so the result
// is that of the portable two-pass form bit for bit.
#include "fixed_point.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

// The windowing and overlap-add loops (framing_armv5e.S).
extern "C" void az_fill_run_armv5e(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
extern "C" void az_ola_run_armv5e(int32_t *out, int32_t *hist, const ComplexQ31 *spectrum, const int32_t *win);

namespace az {

namespace {

ComplexQ31 shift3(ComplexQ31 x) { return {asr32(x.re, 3), asr32(x.im, 3)}; }

// Bins 1..254 two per turn: LDM both, shift, STM them back, and store each
// conjugated downwards from bin 511 (STMDB, one bin per store); bins 0,
// 255 and 256 alone.
void complete_spectrum(ComplexQ31 *s) {
    s[0] = shift3(s[0]);
    int32_t *up = &s[1].re, *down = &s[512].re;
    for (int turn = 0; turn < 127; ++turn) {
        __asm__ volatile(
            "ldmia %[up], {r2, r3, r4, r5}\n\t"
            "asr r2, r2, #3\n\t"
            "asr r3, r3, #3\n\t"
            "asr r4, r4, #3\n\t"
            "asr r5, r5, #3\n\t"
            "stmia %[up]!, {r2, r3, r4, r5}\n\t"
            "rsb r3, r3, #0\n\t"
            "rsb r5, r5, #0\n\t"
            "stmdb %[down]!, {r2, r3}\n\t"
            "stmdb %[down]!, {r4, r5}"
            : [up] "+r"(up), [down] "+r"(down)
            :
            : "r2", "r3", "r4", "r5", "memory");
    }
    s[255] = shift3(s[255]);
    s[257] = {s[255].re, neg32(s[255].im)};
    s[256] = shift3(s[256]);
}

}  // namespace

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
    complete_spectrum(s1);
    complete_spectrum(s2);
    complete_spectrum(s3);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
