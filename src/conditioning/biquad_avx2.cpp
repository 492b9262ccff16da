// biquad_avx2.cpp - the chain's three high-passes in one AVX2 register,
// equal bit for bit to Tavo_BQ_narrow_sh2sh on each channel.
//
// Each 64-bit lane carries one channel's section (left, right, centre; the
// fourth lane idles on zeros): vpmuldq forms the five exact 64-bit products
// from the lanes' low dwords, the accumulator is a full 64-bit lane, and the
// residue is its low word kept in place (masked, so it adds unsigned). The
// recursion's critical path is y1: the four products that do not depend on
// the previous sample are summed apart, and fb1 y1 is added last. Four samples per turn are
// transposed in and out with 32-bit unpacks; a tail below four samples runs
// through the portable section, continuing from the carried state.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "conditioning/conditioning.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

// Lane c's low dword (and zero above) from one word per channel.
__m256i lanes(int32_t a, int32_t b, int32_t c) { return _mm256_setr_epi32(a, 0, b, 0, c, 0, 0, 0); }

int32_t lane_word(__m256i v, int lane) {
    alignas(32) int32_t w[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(w), v);
    return w[2 * lane];
}

__m128i load4(const int32_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
void store4(int32_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }

}  // namespace

// ch[0..2] are three distinct arrays of n samples; st[c] is channel c's
// section memory.
void highpass3_avx2(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]) {
    const __m256i b0 = _mm256_set1_epi32(coef->b0), b1 = _mm256_set1_epi32(coef->b1);
    const __m256i b2 = _mm256_set1_epi32(coef->b2), fb1 = _mm256_set1_epi32(coef->fb1);
    const __m256i fb2 = _mm256_set1_epi32(coef->fb2);
    const __m256i low_word = _mm256_set1_epi64x(0xFFFFFFFF);

    __m256i x1 = lanes(st[0]->x1, st[1]->x1, st[2]->x1), x2 = lanes(st[0]->x2, st[1]->x2, st[2]->x2);
    __m256i y1 = lanes(st[0]->y1, st[1]->y1, st[2]->y1), y2 = lanes(st[0]->y2, st[1]->y2, st[2]->y2);
    // The accumulator of the previous sample as far as the next one uses it.
    __m256i acc = lanes(st[0]->residue, st[1]->residue, st[2]->residue);

    int32_t *l = ch[0], *r = ch[1], *c = ch[2];
    const __m128i zero = _mm_setzero_si128();
    const __m256i high_words = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
    const __m128i out_max = _mm_set1_epi32(32767), out_min = _mm_set1_epi32(-32768);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // x << 6 (wrapping), then [l r c 0] per sample.
        const __m128i lv = _mm_slli_epi32(load4(l + i), 6), rv = _mm_slli_epi32(load4(r + i), 6);
        const __m128i cv = _mm_slli_epi32(load4(c + i), 6);
        const __m128i t0 = _mm_unpacklo_epi32(lv, rv), t1 = _mm_unpacklo_epi32(cv, zero);
        const __m128i t2 = _mm_unpackhi_epi32(lv, rv), t3 = _mm_unpackhi_epi32(cv, zero);
        const __m128i in[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                               _mm_unpackhi_epi64(t2, t3)};
        __m128i hi[4];
        for (int s = 0; s < 4; ++s) {
            const __m256i x0 = _mm256_cvtepu32_epi64(in[s]);
            // The sums wrap at 64 bits, so their grouping is free: the terms
            // that do not need the previous sample first.
            const __m256i early = _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epi32(b0, x0), _mm256_mul_epi32(b1, x1)),
                                                   _mm256_add_epi64(_mm256_mul_epi32(b2, x2), _mm256_mul_epi32(fb2, y2)));
            __m256i ready = _mm256_add_epi64(_mm256_and_si256(acc, low_word), early);
            asm("" : "+x"(ready));  // keeps the compiler from regrouping the sum onto the y1 path
            acc = _mm256_add_epi64(ready, _mm256_mul_epi32(fb1, y1));
            x2 = x1;
            x1 = x0;
            y2 = y1;
            // (acc >> 32) << 2 as a 32-bit word, in the low dword.
            y1 = _mm256_slli_epi32(_mm256_srli_epi64(acc, 32), 2);
            hi[s] = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(acc, high_words));
        }
        // Rows of samples to rows of channels; out = clamp16(hi >> 4).
        const __m128i a0 = _mm_unpacklo_epi32(hi[0], hi[1]), a1 = _mm_unpacklo_epi32(hi[2], hi[3]);
        const __m128i a2 = _mm_unpackhi_epi32(hi[0], hi[1]), a3 = _mm_unpackhi_epi32(hi[2], hi[3]);
        auto out = [&](__m128i v) { return _mm_max_epi32(_mm_min_epi32(_mm_srai_epi32(v, 4), out_max), out_min); };
        store4(l + i, out(_mm_unpacklo_epi64(a0, a1)));
        store4(r + i, out(_mm_unpackhi_epi64(a0, a1)));
        store4(c + i, out(_mm_unpacklo_epi64(a2, a3)));
    }
    for (int k = 0; k < 3; ++k) {
        *st[k] = {lane_word(x1, k), lane_word(x2, k), lane_word(y1, k), lane_word(y2, k), lane_word(acc, k)};
        if (i < n) biquad_sh2sh(ch[k] + i, n - i, *coef, *st[k]);
    }
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
