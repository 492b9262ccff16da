// mix_armv5e.cpp - the zoom mix on ARMv5TE (soft float): a fixed-point
// path with an error bound, and the single-precision steps only where the
// bound cannot decide.
//
// The portable mix computes s = fl(fl(v ga) + fl(c gc)) in single precision
// and truncates it toward zero. Here X = v ga + c gc is formed in fixed
// point, and s differs from X by at most E, the sum of the three roundings'
// half-ulps, bounded once per block from the largest input magnitudes.
// When the fraction of X lies far enough from 0 (E plus the fixed point's
// own error), no integer lies between X and s, so s truncates to floor(X)
// for X > 0 and floor(X) + 1 for X < 0. Otherwise (a few samples in a
// hundred, most of them where a gain is close to a simple ratio) the sample
// is mixed by the single-precision steps done exactly in integer arithmetic
// (mix_exact.h).
//
// With gains below 8 (the zoom law gives centre 1.1 to 4 and ambience 1 to
// 0 for zooms from 1.1 to zoom_max) X has 11 fraction bits in one 32-bit
// word, one SMLAWB per sample (Mix16Plan); with gains up to 256, 32
// fraction bits in 64 (X 2^32 = (v << ka) Ga + (c << kc) Gc, one SMULL
// and one SMLAL, where Ga = ga 2^(32 - ka) is an integer), E from the
// block's own magnitudes. The general form checks the block once: 16-bit
// values and finite gains below 256; any other block is mixed entirely by
// the portable kernel. The bounded form (mix_block16) takes the 16-bit
// range as given, so with gains below 8 it checks nothing of the block. The
// per-sample loops are mix_armv5e.S.
#include <cstring>
#include <initializer_list>

#include "engine/engine.h"
#include "engine/mix_exact.h"
#include "fixed_point.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

// The magnitude fold of the block check (mix_armv5e.S).
extern "C" uint32_t az_mix_fold_armv5e(const int32_t *x, int32_t n);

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

// A bound on |s - X| in units of 2^-32 where |v ga| < 2^ep and |c gc| <
// 2^eq: each product rounds by at most 2^(e - 25), the sum (below
// 2^(max + 1)) by at most 2^(max - 24). The sum's term is taken for sums
// below 2^16 only: a larger s saturates, and so does X, however they differ
// (by under one).
uint64_t rounding_bound(int ep, int eq) {
    const int emax = ep > eq ? ep : eq;
    return pow2_units(ep - 25) + pow2_units(eq - 25) + pow2_units((emax < 15 ? emax : 15) - 24);
}

// Bit length of the magnitudes in a block: |x| <= 2^bits for every x that
// was folded in as x ^ (x >> 31).
// (GCC emits CLZ for __builtin_clz on ARMv5TE.)
int magnitude_bits(uint32_t folded) { return folded == 0 ? 0 : 32 - __builtin_clz(folded); }

// Whether every word of the block is a 16-bit value; bits_v and bits_c
// then bound the magnitudes of the sides and of the centre (|x| <= 2^bits).
bool block_magnitudes(const int32_t *left, const int32_t *right, const int32_t *cntr, int32_t n, int &bits_v,
                      int &bits_c) {
    uint32_t sides = 0, centre = 0;
    const int32_t bulk = n & ~3;  // four words per turn in the assembly fold
    if (bulk > 0) {
        sides = az_mix_fold_armv5e(left, bulk) | az_mix_fold_armv5e(right, bulk);
        centre = az_mix_fold_armv5e(cntr, bulk);
    }
    for (int32_t i = bulk; i < n; ++i) {
        sides |= static_cast<uint32_t>(left[i] ^ asr32(left[i], 31)) |
                 static_cast<uint32_t>(right[i] ^ asr32(right[i], 31));
        centre |= static_cast<uint32_t>(cntr[i] ^ asr32(cntr[i], 31));
    }
    bits_v = magnitude_bits(sides);
    bits_c = magnitude_bits(centre);
    return bits_v <= 15 && bits_c <= 15;
}

// The constants of the exact path for samples with |v| <= 2^bits_v and
// |c| <= 2^bits_c; false where a gain is not finite and below 256, or the
// bound would leave too much open.
bool plan_mix(int bits_v, int bits_c, float centre_gain, float ambient_gain, MixPlan &plan) {
    uint32_t ga, gc;
    std::memcpy(&ga, &ambient_gain, sizeof ga);
    std::memcpy(&gc, &centre_gain, sizeof gc);
    // Finite and below 256: biased exponent at most 127 + 7.
    if (((ga >> 23) & 0xFF) > 134 || ((gc >> 23) & 0xFF) > 134) return false;

    plan.ambient = gain_factor(ambient_gain);
    plan.centre = gain_factor(centre_gain);
    const uint64_t margin = rounding_bound(bits_v + plan.ambient.exponent, bits_c + plan.centre.exponent) +
                            (uint64_t{1} << bits_v) + (uint64_t{1} << bits_c) + 1;
    if (margin >= (uint64_t{1} << 30)) return false;  // the bound decides too little
    plan.margin = static_cast<uint32_t>(margin);
    return true;
}

// The bounded loop's factors and margin (mix_armv5e.S, az_mix16_run_armv5e):
// Y = floor(Ga v / 2^16) + floor(Gc c / 2^16) + M approximates X 2^11 + M
// with Ga = g 2^27 truncated toward zero, within (-3, 1) (two floors, and
// each factor's truncation under |v| / 2^16 <= 1/2). With M >= E 2^11 + 3
// (E the rounding bound), a fraction of Y (its low 11 bits) of 2M or more
// puts s strictly inside (k, k + 1), k = floor(Y / 2^11): s truncates to k,
// or k + 1 below zero. |g| < 8 keeps |Y| below 2^31.
//
// Where both products and their sum are exact in single precision and
// multiples of 2^-11 (gains of few significant bits, as 4 and 0 at full
// zoom, where every X would be an integer and so left open), Y = X 2^11
// exactly: M = 0 and Y truncates directly (exact).
struct Mix16Plan {
    int32_t factor_ambient, factor_centre;
    uint32_t margin;  // M, units of 2^-11
    bool exact;
};

// Whether v ga + c gc is exact in single precision (s = X) and a multiple
// of 2^-11 for all 16-bit v and c: each nonzero gain a multiple of 2^-11,
// and the sum, a multiple of the smaller gain's last bit below
// 2^(16 + the larger's exponent), within 24 bits. Finite gains below 8.
bool exact_sum(float centre_gain, float ambient_gain) {
    int top = -1000, last = 1000;
    for (const float g : {centre_gain, ambient_gain}) {
        uint32_t bits;
        std::memcpy(&bits, &g, sizeof bits);
        const int e = static_cast<int>((bits >> 23) & 0xFF);
        const uint32_t m = bits & 0x7FFFFF;
        if (e == 0 && m == 0) continue;  // a zero term
        if (e == 0) return false;        // subnormal: below 2^-11
        const uint32_t mm = m | 0x800000;
        const int g_last = e - 150 + 31 - clz32(mm & (0u - mm));  // g's last bit, 2^g_last
        last = g_last < last ? g_last : last;
        top = e - 126 > top ? e - 126 : top;  // |g| < 2^top
    }
    return last >= -11 && 16 + top - last <= 24;
}

// g 2^27 truncated toward zero, for a finite |g| < 8.
int32_t factor27(float g) {
    uint32_t bits;
    std::memcpy(&bits, &g, sizeof bits);
    const int e = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t m = e == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
    const int up = (e == 0 ? 1 : e) - 123;  // |g| 2^27 = m 2^up, up <= 6
    const uint32_t mag = up >= 0 ? m << up : (up > -32 ? m >> -up : 0u);
    return (bits >> 31) != 0 ? neg32(static_cast<int32_t>(mag)) : static_cast<int32_t>(mag);
}

bool plan_mix16(float centre_gain, float ambient_gain, Mix16Plan &plan) {
    uint32_t ga, gc;
    std::memcpy(&ga, &ambient_gain, sizeof ga);
    std::memcpy(&gc, &centre_gain, sizeof gc);
    // Finite and below 8: biased exponent at most 127 + 2.
    if (((ga >> 23) & 0xFF) > 129 || ((gc >> 23) & 0xFF) > 129) return false;
    const int ep = 15 + gain_factor(ambient_gain).exponent, eq = 15 + gain_factor(centre_gain).exponent;
    // E 2^11 rounded up, plus 3; at most 36 + 3 for gains below 8.
    const uint64_t bound = rounding_bound(ep, eq);
    plan.margin = static_cast<uint32_t>((bound + (uint64_t{1} << 21) - 1) >> 21) + 3;
    plan.factor_ambient = factor27(ambient_gain);
    plan.factor_centre = factor27(centre_gain);
    plan.exact = exact_sum(centre_gain, ambient_gain);
    if (plan.exact) plan.margin = 0;
    return 2 * plan.margin < 2048;  // the window fits below the unit
}

}  // namespace

}  // namespace az

// The constants of the bounded loop (mix_armv5e.S), in its load order: the
// exact steps' gains first, then Ga, Gc, M and the window 2M << 21.
struct AzMix16Consts {
    az::ExactGain exact[2];
    int32_t factor_ambient, factor_centre;
    uint32_t margin, window;
};

extern "C" {
void az_mix16_run_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t pairs, const AzMix16Consts *k);
void az_mix16x_run_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t pairs, const AzMix16Consts *k);
}

// The constants of the assembly loop (mix_armv5e.S), in its load order:
// the exact steps' gains (ambient, centre) first, then the loop's own.
struct AzMixConsts {
    az::ExactGain exact[2];
    int32_t shift_ambient, factor_ambient, shift_centre, factor_centre;
    uint32_t margin;
};

extern "C" void az_mix_run_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n,
                                  const AzMixConsts *k);

namespace az {

namespace {

void run_plan(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain, float ambient_gain,
              const MixPlan &plan) {
    if (n < 1) return;
    const AzMixConsts k{{exact_gain(ambient_gain), exact_gain(centre_gain)},
                        plan.ambient.shift,
                        plan.ambient.factor,
                        plan.centre.shift,
                        plan.centre.factor,
                        plan.margin};
    az_mix_run_armv5e(left, right, cntr, n, &k);
}

// The 32-bit loop on frame pairs, the last frame of an odd n by the exact
// steps; false (nothing mixed) where a gain is not finite and below 8.
bool mix_pairs(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
               float ambient_gain) {
    Mix16Plan plan16;
    if (!plan_mix16(centre_gain, ambient_gain, plan16)) return false;
    const AzMix16Consts k{{exact_gain(ambient_gain), exact_gain(centre_gain)},
                          plan16.factor_ambient,
                          plan16.factor_centre,
                          plan16.margin,
                          2 * plan16.margin << 21};
    if (n >= 2) (plan16.exact ? az_mix16x_run_armv5e : az_mix16_run_armv5e)(left, right, cntr, n >> 1, &k);
    if ((n & 1) != 0) {
        const int32_t last = n - 1;
        left[last] = az_mix_exact_armv5e(left[last], cntr[last], k.exact);
        right[last] = az_mix_exact_armv5e(right[last], cntr[last], k.exact);
    }
    return true;
}

}  // namespace

// A block of 16-bit values takes the 32-bit loop, or with gains of 8 or
// more the 64-bit loop under the bound from the block's own magnitudes.
void mix_block_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain) {
    int bits_v = 0, bits_c = 0;
    if (block_magnitudes(left, right, cntr, n, bits_v, bits_c)) {
        if (mix_pairs(left, right, cntr, n, centre_gain, ambient_gain)) return;
        MixPlan plan;
        if (plan_mix(bits_v, bits_c, centre_gain, ambient_gain, plan)) {
            run_plan(left, right, cntr, n, centre_gain, ambient_gain, plan);
            return;
        }
    }
    mix_block_portable(left, right, cntr, n, centre_gain, ambient_gain);
}

// The 16-bit range is given: with gains below 8 no check of the block.
void mix_block16_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                        float ambient_gain) {
    if (!mix_pairs(left, right, cntr, n, centre_gain, ambient_gain)) {
        mix_block_armv5e(left, right, cntr, n, centre_gain, ambient_gain);
    }
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
