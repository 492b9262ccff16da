// separation_avx2.cpp - x86-64 form of az_direct_ambient_seperation_proc,
// equal to it bit for bit. What differs:
// - the band sums as differences of running sums over the bins (the sums
//   wrap at 32 bits, so the difference of two running sums is the band sum
//   modulo 2^32, exactly what the band's own loop gives);
// - the band statistics and the update of the averages for four bands at a
//   time in 64-bit lanes;
// - the normalising shifts N(x, 3) and N(x, 7) by comparisons with their
//   thresholds, four bands at a time (norm_shift_v), and the 31-step
//   restoring division as one hardware division with the two cases the
//   loop saturates or zeroes handled first (div31_by_divide,
//   separation_frame.h);
// - the output as one AVX2 pass over all bins with a per-bin gain, once
//   every band's gain is known (the gains read only the channel spectra and
//   the averages, which the output does not touch).
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include "separation/separation_frame.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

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

constexpr int32_t kMaxBands = AZ_MAX_BANDS;
constexpr int32_t kPadded = (kMaxBands + 3) / 4 * 4;

// Per band: the four band sums and the quotient's operands, padded to whole
// groups of four bands.
struct BandTable {
    alignas(32) int32_t sums[4][kPadded];  // SL.re, SL.im, SR.re, SR.im
    alignas(32) int64_t num[kPadded];       // low words: num, den
    alignas(32) int64_t den[kPadded];
};

// Band sums from running sums of (L.re, L.im, R.re, R.im) over bins
// 0..top-1; an empty or reversed band sums to zero, as its loop does.
void band_sums(const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges, int32_t bands, int32_t top,
               BandTable &t) {
    __m128i running[513];
    __m128i run = _mm_setzero_si128();
    running[0] = run;
    for (int32_t k = 0; k < top; ++k) {
        const __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(left + k));
        const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(right + k));
        run = _mm_add_epi32(run, _mm_unpacklo_epi64(l, r));
        running[k + 1] = run;
    }
    for (int32_t b = 0; b < kPadded; ++b) {
        alignas(16) int32_t s[4] = {0, 0, 0, 0};
        if (b < bands && edges[b] < edges[b + 1])
            _mm_store_si128(reinterpret_cast<__m128i *>(s), _mm_sub_epi32(running[edges[b + 1]], running[edges[b]]));
        for (int c = 0; c < 4; ++c) t.sums[c][b] = s[c];
    }
}

// W(x, c) in 64-bit lanes for a positive Q31 c: low(x >> 31) c + ((x &
// 0x7FFFFFFF) c >> 31). Both shifts may be logical: only the low word of
// the first is used, and the second product is not negative.
__m256i weight(__m256i x, __m256i c) {
    const __m256i upper = _mm256_mul_epi32(_mm256_srli_epi64(x, 31), c);
    const __m256i lower = _mm256_mul_epi32(_mm256_and_si256(x, _mm256_set1_epi64x(0x7FFFFFFF)), c);
    return _mm256_add_epi64(upper, _mm256_srli_epi64(lower, 31));
}

// 64-bit lane helpers for the quotient of four bands at once.
__m256i max64(__m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, _mm256_cmpgt_epi64(a, b)); }
__m256i abs64v(__m256i x) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_blendv_epi8(x, _mm256_sub_epi64(zero, x), _mm256_cmpgt_epi64(zero, x));
}
// low(x >> n), arithmetic, n per lane (0 .. 63): a logical shift of x with
// its sign folded away and back.
__m256i low_asr(__m256i x, __m256i n) {
    const __m256i sign = _mm256_cmpgt_epi64(_mm256_setzero_si256(), x);
    return _mm256_xor_si256(_mm256_srlv_epi64(_mm256_xor_si256(x, sign), n), sign);
}
// N(x, step) per lane: step times the number of i >= 0 with x >= 0x7FFFFFFF
// 2^(i step), the shifts after which x >> n still exceeds 0x7FFFFFFE
// (thresholds beyond 2^63 cannot be reached).
template <int kStep>
__m256i norm_shift_v(__m256i x) {
    __m256i count = _mm256_setzero_si256();
    for (int i = 0; kStep * i <= 32; ++i)
        count = _mm256_sub_epi64(count, _mm256_cmpgt_epi64(x, _mm256_set1_epi64x((int64_t{0x7FFFFFFF} << (kStep * i)) - 1)));
    return _mm256_mullo_epi32(count, _mm256_set1_epi64x(kStep));  // count <= 11: the low dword is the product
}
__m256i sum_sq(__m256i a, __m256i b) { return _mm256_add_epi64(_mm256_mul_epi32(a, a), _mm256_mul_epi32(b, b)); }
__m256i half(__m256i v) { return _mm256_srai_epi32(_mm256_add_epi32(v, _mm256_srli_epi32(v, 31)), 1); }

// gain_quotient with N(x, 3) and N(x, 7) for four bands: cur and avg hold
// PL, PR, XR, XI and their updated averages; num and den come back in the
// lanes' low words.
void quotient4(const __m256i cur[4], const __m256i avg[4], __m256i &num, __m256i &den) {
    const __m256i xr = abs64v(cur[2]), xi = abs64v(cur[3]);
    const __m256i sh1 = norm_shift_v<3>(max64(max64(cur[0], cur[1]), max64(xr, xi)));
    const __m256i num1 = sum_sq(low_asr(xr, sh1), low_asr(xi, sh1));
    const __m256i s = _mm256_add_epi32(half(low_asr(cur[0], sh1)), half(low_asr(cur[1], sh1)));
    const __m256i den1 = _mm256_mul_epi32(s, s);

    const __m256i m0 = max64(max64(avg[0], avg[1]), _mm256_setzero_si256());
    const __m256i sh2 = norm_shift_v<3>(max64(m0, max64(avg[2], avg[3])));
    const __m256i num2 = sum_sq(low_asr(avg[2], sh2), low_asr(avg[3], sh2));
    const __m256i den2 = _mm256_mul_epi32(low_asr(avg[0], sh2), low_asr(avg[1], sh2));

    const __m256i sh3 = norm_shift_v<7>(max64(den1, num1)), sh4 = norm_shift_v<7>(max64(den2, num2));
    num = _mm256_srli_epi64(_mm256_mul_epi32(low_asr(num1, sh3), low_asr(num2, sh4)), 31);
    den = _mm256_srli_epi64(_mm256_mul_epi32(low_asr(den1, sh3), low_asr(den2, sh4)), 31);
}

// Statistics of every band, the update of the four averages of the bands
// 0..bands-1 (those beyond are neither read nor written) and each band's
// quotient.
void band_statistics(AzCntrState *st, int32_t bands, BandTable &t) {
    int64_t *averages[4] = {st->avg_pow_left, st->avg_pow_right, st->avg_cross_re, st->avg_cross_im};
    const __m256i past = _mm256_set1_epi32(kAvgPastQ31), now = _mm256_set1_epi32(kAvgNewQ31);
    auto sums4 = [&](int c, int32_t b) {
        return _mm256_cvtepi32_epi64(_mm_load_si128(reinterpret_cast<const __m128i *>(&t.sums[c][b])));
    };
    for (int32_t b = 0; b < bands; b += 4) {
        const __m256i slr = sums4(0, b), sli = sums4(1, b), srr = sums4(2, b), sri = sums4(3, b);
        const __m256i mul_rr = _mm256_mul_epi32(slr, srr), mul_ii = _mm256_mul_epi32(sli, sri);
        const __m256i cur[4] = {
            _mm256_add_epi64(_mm256_mul_epi32(slr, slr), _mm256_mul_epi32(sli, sli)),
            _mm256_add_epi64(_mm256_mul_epi32(srr, srr), _mm256_mul_epi32(sri, sri)),
            _mm256_add_epi64(mul_rr, mul_ii),
            _mm256_sub_epi64(_mm256_mul_epi32(sli, srr), _mm256_mul_epi32(slr, sri))};
        const __m256i live = _mm256_cmpgt_epi64(_mm256_set1_epi64x(bands - b), _mm256_setr_epi64x(0, 1, 2, 3));
        __m256i avg[4];
        for (int c = 0; c < 4; ++c) {
            long long *a = reinterpret_cast<long long *>(averages[c] + b);
            avg[c] = _mm256_add_epi64(weight(_mm256_maskload_epi64(a, live), past), weight(cur[c], now));
            _mm256_maskstore_epi64(a, live, avg[c]);
        }
        __m256i num, den;
        quotient4(cur, avg, num, den);
        _mm256_store_si256(reinterpret_cast<__m256i *>(&t.num[b]), num);
        _mm256_store_si256(reinterpret_cast<__m256i *>(&t.den[b]), den);
    }
}

}  // namespace

void separation_avx2(AzCntrState *st, const AzTableSet *tables) {
    const int32_t *edges = st->band_edges;
    const int32_t bands = st->band_count;
    // The running sums need every edge inside the spectra; the one-pass
    // output needs the running output position to be the bin itself (edges
    // from 0, non-decreasing). Other tables take the portable steps.
    bool in_range = bands >= 1 && bands <= kMaxBands;
    bool one_pass = in_range && edges[0] == 0;
    int32_t top = 0;
    for (int32_t b = 0; b <= bands && in_range; ++b) {
        in_range = edges[b] >= 0 && edges[b] <= 512;
        top = edges[b] > top ? edges[b] : top;
        if (b < bands) one_pass = one_pass && edges[b] <= edges[b + 1];
    }
    one_pass = one_pass && in_range;

    int32_t gains[512 + 8];  // room for the last band's overshoot
    ComplexQ31 *out = st->cpxbuf_cntr;
    if (in_range) {
        BandTable t;
        band_sums(st->cpxbuf_left, st->cpxbuf_right, edges, bands, top, t);
        band_statistics(st, bands, t);
        for (int32_t b = 0; b < bands; ++b) {
            const GainQuotient qt{lo32(t.num[b]), lo32(t.den[b])};
            const int32_t g = gain_of_quotient<div31_by_divide>(qt, tables->sqrt_tab);
            if (one_pass) {
                // Eight at a time: what passes the band's end is overwritten
                // by the next band (the edges do not decrease).
                const __m256i gv = _mm256_set1_epi32(g);
                for (int32_t k = edges[b]; k < edges[b + 1]; k += 8)
                    _mm256_storeu_si256(reinterpret_cast<__m256i *>(gains + k), gv);
            } else {
                out = write_band(out, st->cpxbuf_left, st->cpxbuf_right, edges[b], edges[b + 1], g, st->out_scale);
            }
        }
    } else {
        for (int32_t b = 0; b < bands; ++b) {
            const int32_t g = band_gain<norm_shift3_clz, norm_shift7_clz, div31_by_divide>(st, tables, b);
            out = write_band(out, st->cpxbuf_left, st->cpxbuf_right, edges[b], edges[b + 1], g, st->out_scale);
        }
    }
    if (one_pass) write_all_bins(st->cpxbuf_cntr, st->cpxbuf_left, st->cpxbuf_right, gains, edges[bands], st->out_scale);
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
