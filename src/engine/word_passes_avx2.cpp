// word_passes_avx2.cpp - AVX2 forms of the chain's word passes, each equal
// to its portable loop bit for bit: the headroom shifts (shift_right_pair,
// shift_left_pair, shift_left), the output pass of stages 12 and 13
// (restore_to_output) and the processing call's 16-bit host conversions
// (from_host16, to_host16). Eight words per turn; a run's last words (fewer
// than eight) go through the portable loop. The vector shifts keep the
// portable semantics: arithmetic right shifts, left shifts losing the bits
// above bit 31, shift counts 0..31.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "api/api.h"
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms_isa.h"

namespace az {

namespace {

__m256i load8(const void *p) { return _mm256_loadu_si256(static_cast<const __m256i *>(p)); }
void store8(void *p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i *>(p), v); }

// The shift count in the form the vector shifts by a register take.
__m128i count_of(int shift) { return _mm_cvtsi32_si128(shift); }

}  // namespace

void shift_right_pair_avx2(int32_t *left, int32_t *right, int32_t len, int shift) {
    const __m128i s = count_of(shift);
    int32_t i = 0;
    for (; i + 8 <= len; i += 8) {
        store8(left + i, _mm256_sra_epi32(load8(left + i), s));
        store8(right + i, _mm256_sra_epi32(load8(right + i), s));
    }
    shift_right_pair(left + i, right + i, len - i, shift);
}

void shift_left_pair_avx2(int32_t *left, int32_t *right, int32_t len, int shift) {
    const __m128i s = count_of(shift);
    int32_t i = 0;
    for (; i + 8 <= len; i += 8) {
        store8(left + i, _mm256_sll_epi32(load8(left + i), s));
        store8(right + i, _mm256_sll_epi32(load8(right + i), s));
    }
    shift_left_pair(left + i, right + i, len - i, shift);
}

void shift_left_avx2(int32_t *x, int32_t len, int shift) {
    const __m128i s = count_of(shift);
    int32_t i = 0;
    for (; i + 8 <= len; i += 8) store8(x + i, _mm256_sll_epi32(load8(x + i), s));
    shift_left(x + i, len - i, shift);
}

void restore_to_output_avx2(int32_t *left, int32_t *right, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        store8(left + i, _mm256_srai_epi32(_mm256_slli_epi32(load8(left + i), 3), 16));
        store8(right + i, _mm256_srai_epi32(_mm256_slli_epi32(load8(right + i), 3), 16));
    }
    restore_to_output(left + i, right + i, n - i);
}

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
    from_host16(src + 2 * i, left + i, right + i, n - i);
}

// The inverse packing: the low half of left's word, the low half of right's
// word above it.
void to_host16_avx2(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i l = load8(left + i), r = _mm256_slli_epi32(load8(right + i), 16);
        store8(dst + 2 * i, _mm256_blend_epi16(l, r, 0xAA));
    }
    to_host16(left + i, right + i, dst + 2 * i, n - i);
}

}  // namespace az

#endif  // AZ_X86_FAST_FORMS
