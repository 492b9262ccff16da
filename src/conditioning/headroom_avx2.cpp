// headroom_avx2.cpp - AVX2 forms of the chain's word shifts, equal to
// their portable loops bit for bit: the headroom and its compensation
// (shift_right_pair, shift_left_pair, shift_left) and the output pass of
// stages 12 and 13 (restore_to_output). Eight words per turn; a run's last
// words (fewer than eight) go through the portable loop. The vector shifts
// keep the portable semantics: arithmetic right shifts, left shifts losing
// the bits above bit 31, shift counts 0..31.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "conditioning/conditioning.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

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
    restore_to_output_portable(left + i, right + i, n - i);
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
