// packing_avx2.cpp - AVX2 form of the two-channel split az_doubleDFT, equal
// to it bit for bit: four mirror pairs per turn, the upper bins loaded and
// stored in reversed order so bin k and bin 512 - k share a lane.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "fixed_point.h"
#include "spectral/packing.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

using V = __m256i;

V load(const ComplexQ31 *p) { return _mm256_loadu_si256(reinterpret_cast<const V *>(p)); }
void store(ComplexQ31 *p, V v) { _mm256_storeu_si256(reinterpret_cast<V *>(p), v); }
// Four complex words in reverse order.
V reverse(V v) { return _mm256_permute4x64_epi64(v, 0x1B); }
// half32 of every dword: v / 2 truncated toward zero.
V half(V v) { return _mm256_srai_epi32(_mm256_add_epi32(v, _mm256_srli_epi32(v, 31)), 1); }
// Conjugate: the imaginary dwords negated (wrapping).
V conj(V v) { return _mm256_blend_epi32(v, _mm256_sub_epi32(_mm256_setzero_si256(), v), 0xAA); }
// Real and imaginary dword of every element exchanged.
V swap_parts(V v) { return _mm256_shuffle_epi32(v, 0xB1); }

}  // namespace

// The arithmetic of split_spectrum<half32>: p = half(ar + br), q = half(ai -
// bi), r = half(ai + bi), s = half(br - ar); Z[k] = (p, q), Z[512-k] = (p, -q),
// Y[k] = (r, s), Y[512-k] = (r, -s).
void split_avx2(ComplexQ31 *Z, ComplexQ31 *Y) {
    Y[0] = {Z[0].im, 0};
    Z[0].im = 0;
    int k = 1;
    for (; k + 3 <= 255; k += 4) {
        const V a = load(Z + k), b = reverse(load(Z + 509 - k));
        const V sum = _mm256_add_epi32(a, b), a_minus_b = _mm256_sub_epi32(a, b);
        const V b_minus_a = _mm256_sub_epi32(b, a);
        const V z = half(_mm256_blend_epi32(sum, a_minus_b, 0xAA));
        const V y = half(_mm256_blend_epi32(swap_parts(sum), swap_parts(b_minus_a), 0xAA));
        store(Z + k, z);
        store(Z + 509 - k, reverse(conj(z)));
        store(Y + k, y);
        store(Y + 509 - k, reverse(conj(y)));
    }
    for (; k < 256; ++k) split_pair<half32>(Z, Y, k);
    Y[256] = {Z[256].im, 0};
    Z[256].im = 0;
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
