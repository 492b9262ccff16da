// bit_reverse_avx2.cpp - AVX2 form of the 512-point bit reversal, equal to
// az_bit_rev (other lengths go to az_bit_rev).
//
// With i = 64a + 8b + c (a, b, c in 0..7) the 9-bit reversal is
// 64 r(c) + 8 r(b) + r(a), r the 3-bit reversal. Take four rows a whose
// reversals are consecutive ({0, 4, 2, 6} or {1, 5, 3, 7}), four columns c
// of block b (c from 0 or from 4): a 4 x 4 transpose of those 64-bit
// elements gives, per column c, the four consecutive destination elements
// 64 r(c) + 8 r(b) + (0..3 or 4..7). Such a quadrant's destination is again
// a quadrant, so the 32 quadrants are exchanged in pairs (or transposed in
// place where a quadrant is its own image), all loads before the stores.
#if defined(AZ_X86_FAST_FORMS)

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "tovelin_audiozoom.h"
#include "kernels.h"
#include "target_avx2.h"

AZ_AVX2_BEGIN

namespace az {

namespace {

using V = __m256i;

constexpr int rev3(int x) { return ((x & 1) << 2) | (x & 2) | ((x >> 2) & 1); }

// A quadrant: block b, rows r(4 odd + k) for k = 0..3, columns c0 .. c0+3.
struct Quadrant {
    int b, odd, c0;
    // Element offset of row k's first column.
    constexpr int row(int k) const { return 64 * rev3(4 * odd + k) + 8 * b + c0; }
    // The quadrant its transpose lands in.
    constexpr Quadrant image() const { return {rev3(b), c0 == 4, 4 * odd}; }
    constexpr int index() const { return 8 * b + 4 * odd + c0 / 4; }
};

// One exchange: the rows of quadrant q and of its image p (p == q: a
// transpose in place, the second half of the entry unused).
struct Exchange {
    uint16_t q[4], p[4];
    bool self;
};

constexpr std::array<Exchange, 20> kExchanges = [] {
    std::array<Exchange, 20> e{};
    int n = 0;
    for (int b = 0; b < 8; ++b)
        for (int odd = 0; odd < 2; ++odd)
            for (int c0 = 0; c0 <= 4; c0 += 4) {
                const Quadrant q{b, odd, c0}, p = q.image();
                if (p.index() < q.index()) continue;  // exchanged with p already
                for (int k = 0; k < 4; ++k) {
                    e[n].q[k] = static_cast<uint16_t>(q.row(k));
                    e[n].p[k] = static_cast<uint16_t>(p.row(k));
                }
                e[n++].self = p.index() == q.index();
            }
    return e;
}();

void load(const ComplexQ31 *buf, const uint16_t *rows, V r[4]) {
    for (int k = 0; k < 4; ++k) r[k] = _mm256_loadu_si256(reinterpret_cast<const V *>(buf + rows[k]));
}
// Transposes r (4 x 4 elements of 64 bits) into the given rows.
void store_transposed(ComplexQ31 *buf, const uint16_t *rows, const V r[4]) {
    const V t0 = _mm256_unpacklo_epi64(r[0], r[1]), t1 = _mm256_unpackhi_epi64(r[0], r[1]);
    const V t2 = _mm256_unpacklo_epi64(r[2], r[3]), t3 = _mm256_unpackhi_epi64(r[2], r[3]);
    const V c[4] = {_mm256_permute2x128_si256(t0, t2, 0x20), _mm256_permute2x128_si256(t1, t3, 0x20),
                    _mm256_permute2x128_si256(t0, t2, 0x31), _mm256_permute2x128_si256(t1, t3, 0x31)};
    for (int k = 0; k < 4; ++k) _mm256_storeu_si256(reinterpret_cast<V *>(buf + rows[k]), c[k]);
}

}  // namespace

void bit_reverse_avx2(ComplexQ31 *buf, int32_t n, const int32_t *table) {
    if (n != 512) {
        az_bit_rev(buf, n, table);
        return;
    }
    for (const Exchange &e : kExchanges) {
        V rq[4], rp[4];
        load(buf, e.q, rq);
        if (e.self) {
            store_transposed(buf, e.q, rq);
        } else {
            load(buf, e.p, rp);
            store_transposed(buf, e.p, rq);
            store_transposed(buf, e.q, rp);
        }
    }
}

}  // namespace az

AZ_AVX2_END

#endif  // AZ_X86_FAST_FORMS
