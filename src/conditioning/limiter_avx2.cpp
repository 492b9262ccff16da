// limiter_avx2.cpp - AVX2 form of the limiter (limiter_portable), equal to it
// bit for bit. The portable form copies the block into two frame buffers
// and passes over them six times; this form reads each sample once for the
// peaks and once for one fused pass, because every output and accumulator
// word depends only on the samples at the same position of the two half
// blocks and the tail:
//   frame 1 = tail, x[0..h)   (gain g1)      frame 2 = x[0..h), x[h..n) (g2)
//   out[i]      = ola[i]                              (before this call)
//   out[h + i]  = ola[h + i] + W(S1(tail[i]), w[i])
//   ola[i]      = W(S1(x[i]), w[h + i]) + W(S2(x[i]), w[i])
//   ola[h + i]  = W(S2(x[h + i]), w[h + i])
//   tail[i]     = x[h + i]
// with W(y, w) = (y w) >> 15 and S(y) = (y g) >> 15 where the frame is
// scaled (the identity otherwise); all sums wrap. A frame's peak is the
// larger of its two halves' peaks, and the gains are taken in the same
// order (frame 1, then frame 2) from the same ring.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "conditioning/conditioning.h"
#include "fixed_point.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

using V = __m256i;

V load8(const int32_t *p) { return _mm256_loadu_si256(reinterpret_cast<const V *>(p)); }
void store8(int32_t *p, V v) { _mm256_storeu_si256(reinterpret_cast<V *>(p), v); }
V load8w(const int16_t *p) { return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))); }

// (y c) >> 15 per dword, the 64-bit products' low words kept (c a 16-bit
// value in every dword).
V mul_q15(V y, V c) {
    const V even = _mm256_mul_epi32(y, c);
    const V odd = _mm256_mul_epi32(_mm256_srli_epi64(y, 32), _mm256_srli_epi64(c, 32));
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 15), _mm256_slli_epi64(odd, 17), 0xAA);
}

// Largest |v| of n words (|-2^31| counted as 2^31 - 1), at least 0.
int32_t peak(const int32_t *v, int32_t n, int32_t start) {
    V m = _mm256_set1_epi32(start);
    const V top = _mm256_set1_epi32(0x7FFFFFFF);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) m = _mm256_max_epi32(m, _mm256_min_epu32(_mm256_abs_epi32(load8(v + i)), top));
    alignas(32) int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<V *>(lanes), m);
    int32_t p = start;
    for (int32_t k = 0; k < 8; ++k) p = lanes[k] > p ? lanes[k] : p;
    for (; i < n; ++i) {
        const int32_t a = abs32_sat(v[i]);
        p = a > p ? a : p;
    }
    return p;
}

// One frame gain as a scaling: identity for g < 0.
struct Scale {
    int32_t g;
    V gv;
    explicit Scale(int32_t gain) : g(gain), gv(_mm256_set1_epi32(gain)) {}
    V operator()(V y) const { return g < 0 ? y : mul_q15(y, gv); }
    int32_t operator()(int32_t y) const { return g < 0 ? y : mul32x16_q15(y, static_cast<int16_t>(g)); }
};

// The fused pass for one channel, h half-block positions.
void channel_pass(int32_t *x, int32_t *ola, int32_t *tail, const int16_t *w, int32_t h, const Scale &s1,
                  const Scale &s2) {
    int32_t i = 0;
    for (; i + 8 <= h; i += 8) {
        const V xa = load8(x + i), xb = load8(x + h + i), t = load8(tail + i);
        const V wa = load8w(w + i), wb = load8w(w + h + i);
        const V out_hi = _mm256_add_epi32(load8(ola + h + i), mul_q15(s1(t), wa));
        store8(x + i, load8(ola + i));
        store8(x + h + i, out_hi);
        store8(ola + i, _mm256_add_epi32(mul_q15(s1(xa), wb), mul_q15(s2(xa), wa)));
        store8(ola + h + i, mul_q15(s2(xb), wb));
        store8(tail + i, xb);
    }
    for (; i < h; ++i) {
        const int32_t xa = x[i], xb = x[h + i], t = tail[i];
        x[i] = ola[i];
        x[h + i] = add32(ola[h + i], mul32x16_q15(s1(t), w[i]));
        ola[i] = add32(mul32x16_q15(s1(xa), w[h + i]), mul32x16_q15(s2(xa), w[i]));
        ola[h + i] = mul32x16_q15(s2(xb), w[h + i]);
        tail[i] = xb;
    }
}

}  // namespace

void limiter_avx2(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                  int32_t pair) {
    const int32_t h = n / 2;
    int32_t *tail_l = st.lim_tail_left[pair], *tail_r = st.lim_tail_right[pair];
    const int32_t p_tail = peak(tail_r, h, peak(tail_l, h, 0));
    const int32_t p_first = peak(right, h, peak(left, h, 0));
    const int32_t p_second = peak(right + h, n - h, peak(left + h, n - h, 0));
    const Scale s1(held_gain_q15(&st, pair, p_tail > p_first ? p_tail : p_first));
    const Scale s2(held_gain_q15(&st, pair, p_first > p_second ? p_first : p_second));
    channel_pass(left, st.lim_ola_left[pair], tail_l, window, h, s1, s2);
    channel_pass(right, st.lim_ola_right[pair], tail_r, window, h, s1, s2);
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
