// separation_avx2.cpp - x86-64 form of az_direct_ambient_seperation_proc,
// equal to it bit for bit. What differs:
// - the normalising shifts N(x, 3) and N(x, 7) from the bit length of x
//   (one count of leading zeros) instead of a shifting loop, and the 31-step
//   restoring division as one hardware division with the two cases the loop
//   saturates or zeroes handled first (both in separation.h);
// - the output as one AVX2 pass over all bins with a per-bin gain, once
//   every band's gain is known (the gains read only the channel spectra and
//   the averages, which the output does not touch).
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

void separation_avx2(AzCntrState *st, const AzTableSet *tables, int32_t scale);

namespace {

// Output of bins [0, end) with gains[k] for bin k: the arithmetic of
// write_band, four bins per turn. vpmuldq takes each lane's low dword, so
// the real parts are used in place and the imaginary parts after a 32-bit
// lane shift; the sums' high words are moved down for the product with the
// scale, whose (>> 31) low dword is kept as the part (logical shifts leave
// the same low 32 bits).
void write_all_bins(ComplexQ31 *out, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *gains,
                    int32_t end, int32_t scale) {
    const __m256i s = _mm256_set1_epi32(scale);
    int32_t k = 0;
    for (; k + 4 <= end; k += 4) {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(left + k));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(right + k));
        // Gain of bin k + i in the low dword of lane i.
        const __m256i g = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(gains + k)));
        const __m256i sum_re = _mm256_add_epi64(_mm256_mul_epi32(l, g), _mm256_mul_epi32(r, g));
        const __m256i sum_im = _mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(l, 32), g),
                                                _mm256_mul_epi32(_mm256_srli_epi64(r, 32), g));
        const __m256i re = _mm256_mul_epi32(_mm256_srli_epi64(sum_re, 32), s);
        const __m256i im = _mm256_mul_epi32(_mm256_srli_epi64(sum_im, 32), s);
        const __m256i c = _mm256_blend_epi32(_mm256_srli_epi64(re, 31), _mm256_slli_epi64(im, 1), 0xAA);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + k), c);
    }
    for (; k < end; ++k) write_band(out + k, left, right, k, k + 1, gains[k], scale);
}

}  // namespace

void separation_avx2(AzCntrState *st, const AzTableSet *tables, int32_t) {
    const int32_t *edges = st->band_edges;
    const int32_t bands = st->band_count;
    // The one-pass output needs the running output position to be the bin
    // itself: edges from 0, non-decreasing, within the spectra. Any other
    // table is written band by band as the portable kernel writes it.
    bool one_pass = edges[0] == 0 && edges[bands] <= 512;
    for (int32_t b = 0; b < bands && one_pass; ++b) one_pass = edges[b] <= edges[b + 1];

    int32_t gains[512];
    ComplexQ31 *out = st->cpxbuf_cntr;
    for (int32_t b = 0; b < bands; ++b) {
        const int32_t g = band_gain<norm_shift_bitlen<3>, norm_shift_bitlen<7>, div31_by_divide>(st, tables, b);
        if (one_pass) {
            for (int32_t k = edges[b]; k < edges[b + 1]; ++k) gains[k] = g;
        } else {
            out = write_band(out, st->cpxbuf_left, st->cpxbuf_right, edges[b], edges[b + 1], g, st->out_scale);
        }
    }
    if (one_pass) write_all_bins(st->cpxbuf_cntr, st->cpxbuf_left, st->cpxbuf_right, gains, edges[bands], st->out_scale);
}

}  // namespace az

#endif  // AZ_X86_FAST_FORMS
