// fft_hi16_armv5e.cpp - the ARMv5TE bodies of the transform variants of
// fft_hi16.cpp, which call them where the ARMv5TE tier is selected. Same
// butterflies, stage order and twiddle use as fft.cpp; each twiddle product
// is one SMULWB or SMULWT on the twiddle factor held as a single word, and
// the twiddle term is twice the 32-bit sum or difference of two of them:
// always even, within 3 units of the reference kernels' 64-bit term per
// product pair. Stages of span 8 and more run eight butterflies per loop
// turn; the stages of span 4, 2 and 1 have loops of their own with the
// group's butterflies written out.
#if defined(AZ_ARMV5E_FAST_FORMS)

#include "fixed_point.h"
#include "fixed_point_armv5e.h"
#include "spectral/spectral.h"
#include "tovelin_audiozoom.h"

namespace {

using az::add32;
using az::shl32;
using az::sub32;
using az::armv5e::mul32_hi16;  // SMULWT: the im half of the twiddle word
using az::armv5e::mul32_lo16;  // SMULWB: the re half

using Butterfly = void (*)(ComplexQ31 *, int32_t, int32_t);

// Forward (DIT) butterfly on a[0], a[h] with twiddle word w: t = 2 (b times
// the conjugate of w, each product >> 16); a[h] = a - t, a[0] = a + t.
inline void dit_butterfly(ComplexQ31 *a, int32_t h, int32_t w) {
    const ComplexQ31 x = a[0], y = a[h];
    const int32_t tr = shl32(add32(mul32_lo16(y.re, w), mul32_hi16(y.im, w)), 1);
    const int32_t ti = shl32(sub32(mul32_lo16(y.im, w), mul32_hi16(y.re, w)), 1);
    a[h] = {sub32(x.re, tr), sub32(x.im, ti)};
    a[0] = {add32(x.re, tr), add32(x.im, ti)};
}

// Inverse (DIF) butterfly: a[0] = a + b, a[h] = 2 ((a - b) times w, each
// product >> 16).
inline void dif_butterfly(ComplexQ31 *a, int32_t h, int32_t w) {
    const ComplexQ31 x = a[0], y = a[h];
    const int32_t dr = sub32(x.re, y.re), di = sub32(x.im, y.im);
    a[0] = {add32(x.re, y.re), add32(x.im, y.im)};
    a[h] = {shl32(sub32(mul32_lo16(dr, w), mul32_hi16(di, w)), 1), shl32(add32(mul32_hi16(dr, w), mul32_lo16(di, w)), 1)};
}

// A stage of span h (a multiple of 8): n / 2h groups of 2h elements, group g
// with twiddle[g], eight butterflies per turn.
template <Butterfly bfly>
void long_stage(ComplexQ31 *buf, int32_t n, int32_t h, const ComplexQ15 *twiddle) {
    for (ComplexQ31 *group = buf, *last = buf + n; group != last; group += 2 * h, ++twiddle) {
        const int32_t w = az::armv5e::twiddle_word(twiddle->re, twiddle->im);
        for (ComplexQ31 *a = group, *end = group + h; a != end; a += 8) {
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) bfly(a + k, h, w);
        }
    }
}

// A stage of span H = 4, 2 or 1, the H butterflies of each group unrolled.
template <Butterfly bfly, int32_t H>
void short_stage(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (ComplexQ31 *group = buf, *last = buf + n; group < last; group += 2 * H, ++twiddle) {
        const int32_t w = az::armv5e::twiddle_word(twiddle->re, twiddle->im);
#pragma GCC unroll 4
        for (int32_t k = 0; k < H; ++k) bfly(group + k, H, w);
    }
}

}  // namespace

extern "C" {

// Forward DIT transform, spans n/2 .. 1; n a power of two of at least 32,
// not checked.
void az_fft_radix2_dit_sp_arm_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    for (int32_t h = n / 2; h >= 8; h /= 2) long_stage<dit_butterfly>(buf, n, h, twiddle);
    short_stage<dit_butterfly, 4>(buf, n, twiddle);
    short_stage<dit_butterfly, 2>(buf, n, twiddle);
    short_stage<dit_butterfly, 1>(buf, n, twiddle);
}

// Inverse DIF transform of 512 points, spans 1 .. 256; n is ignored.
void az_ifft_radix2_dif_sp_arm_armv5e(ComplexQ31 *buf, int32_t, const ComplexQ15 *twiddle) {
    short_stage<dif_butterfly, 1>(buf, 512, twiddle);
    short_stage<dif_butterfly, 2>(buf, 512, twiddle);
    short_stage<dif_butterfly, 4>(buf, 512, twiddle);
    for (int32_t h = 8; h <= 256; h *= 2) long_stage<dif_butterfly>(buf, 512, h, twiddle);
}

}  // extern "C"

#endif  // AZ_ARMV5E_FAST_FORMS
