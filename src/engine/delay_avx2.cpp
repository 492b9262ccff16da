// delay_avx2.cpp - AVX2 form of delay_subtract_to16 (stages 5 to 7 of the
// block chain), equal to it bit for bit: the sample-by-sample exchange with
// the rings runs as runs of samples up to the rings' end, eight samples per
// turn, with the same wrapping subtraction and arithmetic shift.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "engine/engine.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

__m256i load8(const int32_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
void store8(int32_t *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }

}  // namespace

// idx in 0..255; the rings, the channels and the centre do not overlap.
int32_t delay_subtract_to16_avx2(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n) {
    int32_t i = 0;
    while (i < n) {
        const int32_t run_end = i + (n - i < 256 - idx ? n - i : 256 - idx);
        for (; i + 8 <= run_end; i += 8, idx += 8) {
            const __m256i dl = load8(ring_l + idx), dr = load8(ring_r + idx), c = load8(centre + i);
            store8(ring_l + idx, load8(left + i));
            store8(ring_r + idx, load8(right + i));
            store8(left + i, _mm256_srai_epi32(_mm256_sub_epi32(dl, c), 16));
            store8(right + i, _mm256_srai_epi32(_mm256_sub_epi32(dr, c), 16));
            store8(cntr + i, _mm256_srai_epi32(c, 16));
        }
        // The run's last samples (fewer than eight) as the portable pass.
        idx = delay_subtract_to16_portable(left + i, right + i, cntr + i, centre + i, ring_l, ring_r, idx & 255, run_end - i);
        i = run_end;
    }
    return idx;
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
