// framing_avx2.cpp - AVX2 forms of the framing kernels, equal bit for bit
// to az_fill_cpxbuf, az_get_cpx_conj and az_overlabadd. vpmuldq forms the
// exact 64-bit products from each lane's low dword; where a product's
// shifted low word is kept, a logical 64-bit shift leaves the same low 32
// bits as the arithmetic one.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "fixed_point.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

using V = __m256i;

V load(const void *p) { return _mm256_loadu_si256(static_cast<const V *>(p)); }
void store(void *p, V v) { _mm256_storeu_si256(static_cast<V *>(p), v); }
// Four words, one per 64-bit lane (low dword).
V widen4(const int32_t *p) { return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))); }

// One spectrum: bins 0..256 >> 3, and bins 257..511 the conjugates of the
// shifted bins 255..1, written from the same registers in reversed order
// (bins k .. k+3 shifted give bins 512-k-3 .. 512-k).
void shift_and_mirror(ComplexQ31 *s) {
    const V zero = _mm256_setzero_si256();
    s[0] = {asr32(s[0].re, 3), asr32(s[0].im, 3)};
    int k = 1;
    for (; k + 3 <= 255; k += 4) {
        const V v = _mm256_srai_epi32(load(s + k), 3);
        store(s + k, v);
        const V r = _mm256_permute4x64_epi64(v, 0x1B);
        store(s + 509 - k, _mm256_blend_epi32(r, _mm256_sub_epi32(zero, r), 0xAA));
    }
    for (; k <= 255; ++k) {
        s[k] = {asr32(s[k].re, 3), asr32(s[k].im, 3)};
        s[512 - k] = {s[k].re, neg32(s[k].im)};
    }
    s[256] = {asr32(s[256].re, 3), asr32(s[256].im, 3)};
}

}  // namespace

// dst[i] = ((left[i] w[i]) >> 37, (right[i] w[i]) >> 37): the product's
// upper word shifted right by 5.
void fill_avx2(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win) {
    for (int i = 0; i < 256; i += 4) {
        const V w = widen4(win + i);
        const V pl = _mm256_mul_epi32(widen4(left + i), w), pr = _mm256_mul_epi32(widen4(right + i), w);
        const V re = _mm256_srai_epi32(_mm256_srli_epi64(pl, 32), 5);  // low dword
        const V im = _mm256_srai_epi32(pr, 5);                          // high dword
        store(dst + i, _mm256_blend_epi32(re, im, 0xAA));
    }
}

void cpx_conj_avx2(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3) {
    shift_and_mirror(s1);
    shift_and_mirror(s2);
    shift_and_mirror(s3);
}

// The single-output form (outB null) four samples per turn; the two-output
// form is the portable kernel's.
void overlap_add_avx2(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                      const int32_t *win) {
    if (outB != nullptr) {
        az_overlabadd(outA, outB, histA, histB, spectrum, win);
        return;
    }
    const __m256i pick_low = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    auto q31 = [&](const ComplexQ31 *x, const int32_t *w) {
        // (w x.re) >> 31, low words of the four lanes packed into 128 bits.
        const V p = _mm256_mul_epi32(load(x), widen4(w));
        return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_srli_epi64(p, 31), pick_low));
    };
    for (int i = 0; i < 256; i += 4) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i *>(histA + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(outA + i), _mm_add_epi32(h, q31(spectrum + i, win + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(histA + i), q31(spectrum + 256 + i, win + 256 + i));
    }
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
