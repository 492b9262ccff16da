// host16_avx2.cpp - AVX2 forms of the processing call's 16-bit host
// conversions, equal to from_host16_portable and to_host16_portable bit for
// bit. Eight frames per turn; the last frames (fewer than eight) go through
// the portable loop.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

__m256i load8(const void *p) { return _mm256_loadu_si256(static_cast<const __m256i *>(p)); }
void store8(void *p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i *>(p), v); }

}  // namespace

// Eight frames are eight 32-bit words, the left value in the low half of
// each and the right value in the high half: left = word << 16, right =
// word with its low half cleared.
void from_host16_avx2(const int16_t *src, int32_t *left, int32_t *right, int32_t n) {
    const __m256i high = _mm256_set1_epi32(static_cast<int32_t>(0xFFFF0000u));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i w = load8(src + 2 * i);
        store8(left + i, _mm256_slli_epi32(w, 16));
        store8(right + i, _mm256_and_si256(w, high));
    }
    from_host16_portable(src + 2 * i, left + i, right + i, n - i);
}

// The inverse packing: the low half of left's word, the low half of right's
// word above it.
void to_host16_avx2(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i l = load8(left + i), r = _mm256_slli_epi32(load8(right + i), 16);
        store8(dst + 2 * i, _mm256_blend_epi16(l, r, 0xAA));
    }
    to_host16_portable(left + i, right + i, dst + 2 * i, n - i);
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
