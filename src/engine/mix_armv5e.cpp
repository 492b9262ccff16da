// mix_armv5e.cpp - the zoom mix on ARMv5TE (soft float): an exact integer
// path with an error bound, and the single-precision steps only where the
// bound cannot decide.
//
// The portable mix computes s = fl(fl(v ga) + fl(c gc)) in single precision
// and truncates it toward zero. Here X = v ga + c gc is formed exactly in
// fixed point with 32 fraction bits (X 2^32 = (v << ka) Ga + (c << kc) Gc,
// one SMULL and one SMLAL, where Ga = ga 2^(32 - ka) is an integer), and s
// differs from X by at most E, the sum of the three roundings' half-ulps,
// bounded once per block from the largest input magnitudes. When the
// fraction of X lies in [E, 1 - E), no integer lies within E of X, so s
// truncates to the same integer as X: floor(X) for X > 0 and floor(X) + 1
// for X < 0. Otherwise (a few samples in a thousand) the sample is mixed by
// the single-precision steps themselves. The block's inputs are checked
// once: 16-bit values and finite gains below 256; any other block is mixed
// entirely by the portable kernel.
#include <cstring>

#include "engine/engine.h"
#include "fixed_point.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

namespace az {

namespace {

// A gain as a fixed-point factor: X 2^32 gets (v << shift) factor.
struct GainFactor {
    int32_t factor;  // |g| 2^(32 - shift), truncated, with the sign of g
    int shift;       // 0 .. 16
    int exponent;    // |g| < 2^exponent; -200 for a zero gain
};

// The per-block constants of the exact path.
struct MixPlan {
    GainFactor ambient, centre;
    uint32_t margin;  // E 2^32, rounded up, plus the factors' truncation
    uint32_t span;    // 2^32 - 2 margin: fraction - margin < span is safe
};

// Decomposes a finite g with |g| < 256. Normal g = m 2^(e - 150) with a
// 24-bit m; shift = clamp(e - 118, 0, 16) makes m 2^(e - 118 - shift) an
// integer below 2^31 whenever e - 118 <= 16, i.e. exact for 2^-9 <= |g|.
// Smaller gains lose bits below 2^-32, under one unit per unit of |v|.
GainFactor gain_factor(float g) {
    uint32_t bits;
    std::memcpy(&bits, &g, sizeof bits);
    const int e = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t m = e == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
    if (m == 0) return {0, 0, -200};
    const int eb = e == 0 ? 1 : e;  // subnormals share the smallest exponent
    int shift = eb - 118;
    shift = shift < 0 ? 0 : (shift > 16 ? 16 : shift);
    const int up = eb - 118 - shift;  // factor = m 2^up
    const uint32_t mag = up >= 0 ? m << up : (up > -32 ? m >> -up : 0u);
    const int32_t factor = (bits >> 31) != 0 ? neg32(static_cast<int32_t>(mag)) : static_cast<int32_t>(mag);
    return {factor, shift, eb - 126};
}

// 2^k in units of 2^-32, at least 1 and 0 for k below -100 (a zero term).
uint64_t pow2_units(int k) {
    if (k < -100) return 0;
    k += 32;
    return k <= 0 ? 1u : uint64_t{1} << k;
}

// Bit length of the magnitudes in a block: |x| <= 2^bits for every x that
// was folded in as x ^ (x >> 31).
// (GCC emits CLZ for __builtin_clz on ARMv5TE.)
int magnitude_bits(uint32_t folded) { return folded == 0 ? 0 : 32 - __builtin_clz(folded); }

bool plan_mix(const int32_t *left, const int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
              float ambient_gain, MixPlan &plan) {
    uint32_t sides = 0, centre = 0;
    for (int32_t i = 0; i < n; ++i) {
        sides |= static_cast<uint32_t>(left[i] ^ asr32(left[i], 31)) |
                 static_cast<uint32_t>(right[i] ^ asr32(right[i], 31));
        centre |= static_cast<uint32_t>(cntr[i] ^ asr32(cntr[i], 31));
    }
    const int bits_v = magnitude_bits(sides), bits_c = magnitude_bits(centre);
    if (bits_v > 15 || bits_c > 15) return false;  // not all 16-bit values

    uint32_t ga, gc;
    std::memcpy(&ga, &ambient_gain, sizeof ga);
    std::memcpy(&gc, &centre_gain, sizeof gc);
    // Finite and below 256: biased exponent at most 127 + 7.
    if (((ga >> 23) & 0xFF) > 134 || ((gc >> 23) & 0xFF) > 134) return false;

    plan.ambient = gain_factor(ambient_gain);
    plan.centre = gain_factor(centre_gain);
    // |v ga| < 2^ep and |c gc| < 2^eq; each product rounds by at most
    // 2^(e - 25), the sum (below 2^(max + 1)) by at most 2^(max - 24).
    const int ep = bits_v + plan.ambient.exponent, eq = bits_c + plan.centre.exponent;
    const int emax = ep > eq ? ep : eq;
    const uint64_t margin = pow2_units(ep - 25) + pow2_units(eq - 25) + pow2_units(emax - 24) +
                            (uint64_t{1} << bits_v) + (uint64_t{1} << bits_c) + 1;
    if (margin >= (uint64_t{1} << 30)) return false;  // the bound decides too little
    plan.margin = static_cast<uint32_t>(margin);
    plan.span = 0u - 2u * plan.margin;
    return true;
}

// The single-precision steps of mix_sample; |s| < 2^24 here, so the
// conversion needs none of the portable range checks.
int32_t mix_float(int32_t v, int32_t c, float ambient_gain, float centre_gain) {
    const float p = static_cast<float>(v) * ambient_gain;
    const float q = static_cast<float>(c) * centre_gain;
    const float s = p + q;
    return static_cast<int32_t>(s);
}

// One output sample: cq = (c << kc) Gc, the centre term shared by both sides.
int32_t mix_exact(int32_t v, int64_t cq, int32_t c, const MixPlan &plan, float ambient_gain,
                  float centre_gain) {
    const int64_t x = add64(cq, mul64(shl32(v, plan.ambient.shift), plan.ambient.factor));
    const int32_t hi = hi32(x);
    const uint32_t frac = static_cast<uint32_t>(x);
    const int32_t t = frac - plan.margin < plan.span ? sub32(hi, asr32(hi, 31))
                                                      : mix_float(v, c, ambient_gain, centre_gain);
    return sat16(t);
}

}  // namespace

void mix_block_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain) {
    MixPlan plan;
    if (!plan_mix(left, right, cntr, n, centre_gain, ambient_gain, plan)) {
        mix_block(left, right, cntr, n, centre_gain, ambient_gain);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = cntr[i];
        const int64_t cq = mul64(shl32(c, plan.centre.shift), plan.centre.factor);
        left[i] = mix_exact(left[i], cq, c, plan, ambient_gain, centre_gain);
        right[i] = mix_exact(right[i], cq, c, plan, ambient_gain, centre_gain);
    }
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
