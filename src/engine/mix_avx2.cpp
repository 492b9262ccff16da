// mix_avx2.cpp - AVX2 form of the zoom mix (mix_block), equal to it bit for
// bit: the same single-precision steps eight samples at a time (conversion
// to float, v x ambient gain, c x centre gain, one addition; no fused
// multiply-add), then the truncation and 16-bit saturation of mix_sample.
// Saturating in float before the truncation gives the same integer (the
// bounds are integers and truncation is monotonic); a NaN sum gives 0.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "engine/engine.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

void mix_block_avx2(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain) {
    const __m256 ag = _mm256_set1_ps(ambient_gain), cg = _mm256_set1_ps(centre_gain);
    const __m256 lo = _mm256_set1_ps(-32768.0f), hi = _mm256_set1_ps(32767.0f);
    auto mix8 = [&](int32_t *v, __m256 q) {
        const __m256 p = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(v))), ag);
        const __m256 s = _mm256_add_ps(p, q);
        const __m256i t = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(s, lo), hi));
        const __m256i ordered = _mm256_castps_si256(_mm256_cmp_ps(s, s, _CMP_ORD_Q));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(v), _mm256_and_si256(t, ordered));
    };
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 q = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(cntr + i))), cg);
        mix8(left + i, q);
        mix8(right + i, q);
    }
    for (; i < n; ++i) {
        left[i] = mix_sample(left[i], cntr[i], ambient_gain, centre_gain);
        right[i] = mix_sample(right[i], cntr[i], ambient_gain, centre_gain);
    }
}

// These steps hold for words of any range, with no check of the block:
// the mix of bounded inputs is the same form.
void mix_block16_avx2(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain) {
    mix_block_avx2(left, right, cntr, n, centre_gain, ambient_gain);
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
