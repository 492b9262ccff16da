// mix_exact.h - the zoom mix's single-precision steps in integer arithmetic:
// exactly what mix_sample gives for 16-bit samples and finite gains below
// 256, without a floating-point operation. The ARMv5TE mix
// (mix_armv5e.S) runs this for the samples its error bound leaves open;
// the C++ form here states it step by step and is what the assembly is
// held to.
//
// mix_sample computes s = fl(fl(v ga) + fl(c gc)) and truncates it toward
// zero. v and c convert to float exactly. Each product is rounded to 24
// significant bits, nearest-even (a product below 2^-126 rounds on the
// subnormal grid instead; see below why that never shows). The sum of the
// rounded products, X, is formed in fixed point with 32 fraction bits,
// where it is exact whenever both products are at least 2^-8 (a 24-bit
// value of 2^-8 or more is a multiple of 2^-31). A product below 2^-8 is
// rounded to odd there (truncated, then the last unit set if bits were
// lost): the other term is then exact and a multiple of 2^-31, so the sum
// stays strictly between the same two multiples of 2^-31 as the exact sum,
// and every comparison below is with such multiples. With both products
// below 2^-8, |s| < 1 and the result is 0 either way.
//
// The rounding of the sum to 24 bits can only move it up to the next
// integer magnitude, never below an integer (integers below 2^24 are
// representable, and rounding is monotonic): with W = floor|X| of bit
// length E and F = |X| - W, the rounded sum truncates to W + 1 when
// F >= 1 - 2^(E - 25) (the lower half of the last spacing below W + 1,
// whose midpoint goes to W + 1, the even neighbour), else to W. A product
// below 2^-126 is under half a spacing of any sum of magnitude 1 or more
// and so leaves s unchanged however it rounds; a smaller sum gives 0.
#ifndef AZ_ENGINE_MIX_EXACT_H
#define AZ_ENGINE_MIX_EXACT_H

#include <cstdint>
#include <cstring>

#include "fixed_point.h"

namespace az {

// A finite gain with |g| < 256 as |g| = significand 2^(scale - 71): the
// significand normalised to [2^30, 2^31) (0 for a zero gain); sign 0 or -1.
// The bias 71 makes scale - z, for a sample normalised by a shift of z,
// the product's shift into units of 2^-32 (exact_term).
struct ExactGain {
    uint32_t significand;
    int32_t scale;
    int32_t sign;
};

inline ExactGain exact_gain(float g) {
    uint32_t bits;
    std::memcpy(&bits, &g, sizeof bits);
    const int32_t sign = (bits >> 31) != 0 ? -1 : 0;
    const uint32_t biased = (bits >> 23) & 0xFF;
    uint32_t m = bits & 0x7FFFFF;  // |g| = m 2^e
    int32_t e = -149;              // subnormal
    if (biased != 0) {
        m |= 0x800000;
        e = static_cast<int32_t>(biased) - 150;
    }
    if (m == 0) return {0, 0, sign};
    const int lead = clz32(m) - 1;
    return {m << lead, 71 + e - lead, sign};
}

// fl(x g) in units of 2^-32 as a signed 64-bit value: exact from 2^-8 up,
// rounded to odd below. |x| <= 32768.
inline int64_t exact_term(int32_t x, const ExactGain &g) {
    const uint32_t a0 = static_cast<uint32_t>(x < 0 ? neg32(x) : x);
    if (a0 == 0 || g.significand == 0) return 0;
    int z = clz32(a0);
    // [2^31, 2^32) x [2^30, 2^31): the product is in [2^61, 2^63).
    const uint64_t p = static_cast<uint64_t>(a0 << z) * g.significand;
    uint32_t hi = static_cast<uint32_t>(p >> 32);
    if (static_cast<uint32_t>(p) != 0) hi |= 1;  // sticky: below the rounding bit
    if ((hi & 0x40000000u) == 0) {
        hi <<= 1;
        ++z;
    }
    // hi[30:7] are the 24 significant bits, hi[6] the rounding bit.
    hi += 0x3F + ((hi >> 7) & 1);
    const uint32_t m = hi >> 7;  // [2^23, 2^24]
    const int d = g.scale - z;   // fl(|x g|) = m 2^d units of 2^-32
    uint64_t units;
    if (d >= 0) {
        units = static_cast<uint64_t>(m) << d;  // d <= 31: |x g| < 2^23
    } else {
        const int n = -d > 31 ? 31 : -d;  // m < 2^25: any n from 25 up keeps nothing
        const uint32_t kept = m >> n;
        units = kept | (kept << n != m ? 1u : 0u);  // round to odd
    }
    const int64_t t = static_cast<int64_t>(units);
    return ((x < 0 ? -1 : 0) ^ g.sign) != 0 ? neg64(t) : t;
}

// mix_sample(v, c, ga, gc) for |v|, |c| <= 32768 and ga, gc decomposed by
// exact_gain: trunc(fl(fl(v ga) + fl(c gc))) saturated to 16 bits.
inline int32_t mix_exact_sample(int32_t v, int32_t c, const ExactGain &ga, const ExactGain &gc) {
    const int64_t x = add64(exact_term(v, ga), exact_term(c, gc));  // |x| < 2^56
    const uint64_t mag = static_cast<uint64_t>(abs64(x));
    const uint32_t whole = static_cast<uint32_t>(mag >> 32), frac = static_cast<uint32_t>(mag);
    // 2^(E - 25) in units of 2^-32; whole < 2^24, so E + 7 <= 31.
    const uint32_t step = 1u << (32 - (whole == 0 ? 32 : clz32(whole)) + 7);
    uint32_t r = whole + (frac >= 0u - step ? 1u : 0u);
    const uint32_t limit = x < 0 ? 32768u : 32767u;
    if (r > limit) r = limit;
    return x < 0 ? neg32(static_cast<int32_t>(r)) : static_cast<int32_t>(r);
}

}  // namespace az

#if defined(AZ_ARMV5E_FAST_FORMS)
// mix_exact_sample in ARMv5TE assembly (mix_armv5e.S); gains[0] ambient,
// gains[1] centre.
extern "C" int32_t az_mix_exact_armv5e(int32_t v, int32_t c, const az::ExactGain gains[2]);
#endif

#endif  // AZ_ENGINE_MIX_EXACT_H
