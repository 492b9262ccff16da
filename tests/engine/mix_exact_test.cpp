// The mix's single-precision steps in integer arithmetic (mix_exact.h, and
// on ARMv5TE its assembly form) against the float steps of az::mix_sample:
// for a table of gain pairs (the zoom law's, powers of two, zero and
// subnormal gains, gains with few significant bits that make rounding
// ties, gains next to 256, random gain words, all sign mixes), every 16-bit
// value of each sample against a random other sample or against the one
// that puts the sum next to an integer. Natively every value is taken;
// under an emulator every 61st.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/mix_exact.h"
#include "test_util.h"

namespace {

using aztest::Rng;

float float_of_word(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

struct GainPair {
    float ambient, centre;
};

std::vector<GainPair> gain_table() {
    std::vector<GainPair> t;
    for (const float zoom_max : {1.5f, 2.0f, 4.0f, 8.0f, 20.0f}) {
        for (float zoom = 1.0f; zoom <= zoom_max + 1.0f; zoom += zoom_max / 8.0f) {
            t.push_back({az::ambient_gain(zoom_max, zoom), az::centre_gain(zoom_max, zoom)});
        }
    }
    // Each of these against each: signs, zero, subnormal and tiny gains, the
    // edges of the exact fixed-point range (2^-8, 2^-9), powers of two, few
    // significant bits (ties of the products and of the sum), next to 256.
    const float singles[] = {0.0f,     -0.0f,         1.0f,          -1.0f,          0x1p-8f,   -0x1p-9f,
                             0x1p-24f, 0x1p-126f,     -0x1.8p-140f,  0x1.fffffep7f,  -0x1.fep7f, 0x1.000002p0f,
                             0x1.fffffep-1f, -3.0f,   0x1.6p5f,      0.34482759f,    -0x1.555556p-2f, 0x1p-40f};
    for (const float a : singles) {
        for (const float c : singles) t.push_back({a, c});
    }
    Rng rng(2612);
    for (int i = 0; i < 80; ++i) {
        // Exponents from 2^-42 to just below 2^8, random significands and signs.
        auto gain = [&rng] { return float_of_word((rng.next() & 0x807FFFFFu) | (127u - 42u + rng.below(50)) << 23); };
        t.push_back({gain(), gain()});
    }
    return t;
}

int32_t clamp16(double x) { return static_cast<int32_t>(std::fmin(32767.0, std::fmax(-32768.0, x))); }

// The partner of a sample x (scaled by gx) whose term, scaled by gy, puts
// the sum within a step or two of a random integer; random where gy is 0.
int32_t boundary_partner(Rng &rng, int32_t x, float gx, float gy) {
    if (gy == 0.0f) return rng.i16();
    const double k = static_cast<double>(static_cast<int32_t>(rng.below(65536)) - 32768);
    const double y = std::round((k - static_cast<double>(x) * static_cast<double>(gx)) / static_cast<double>(gy));
    return clamp16(y + static_cast<double>(static_cast<int32_t>(rng.below(3)) - 1));
}

TEST(MixExact, EqualsTheFloatStepsOverEverySampleValue) {
#if defined(__arm__) || defined(__aarch64__)
    constexpr int32_t kStride = 61;
#else
    constexpr int32_t kStride = 1;
#endif
    Rng rng(20261231);
    for (const auto &[ga, gc] : gain_table()) {
        const az::ExactGain gains[2] = {az::exact_gain(ga), az::exact_gain(gc)};
        auto check = [&](int32_t v, int32_t c) {
            const int32_t want = az::mix_sample(v, c, ga, gc);
            const int32_t got = az::mix_exact_sample(v, c, gains[0], gains[1]);
            if (got != want) return ::testing::AssertionFailure() << "C++ form " << got << " want " << want;
#if defined(AZ_ARMV5E_FAST_FORMS)
            const int32_t got_asm = az_mix_exact_armv5e(v, c, gains);
            if (got_asm != want) return ::testing::AssertionFailure() << "assembly " << got_asm << " want " << want;
#endif
            return ::testing::AssertionSuccess();
        };
        // x as v and as c, against a random partner (even x) or the one that
        // puts the sum next to an integer (odd x).
        for (int32_t x = -32768 + static_cast<int32_t>(rng.below(kStride)); x <= 32767; x += kStride) {
            const bool edge = (x & 1) != 0;
            const int32_t c = edge ? boundary_partner(rng, x, ga, gc) : rng.i16();
            const int32_t v = edge ? boundary_partner(rng, x, gc, ga) : rng.i16();
            ASSERT_TRUE(check(x, c)) << "v " << x << " c " << c << " gains " << std::hexfloat << ga << " " << gc;
            ASSERT_TRUE(check(v, x)) << "v " << v << " c " << x << " gains " << std::hexfloat << ga << " " << gc;
        }
    }
}

// A term below 2^-8 that puts the sum within 2^-33 of the midpoint below
// an integer n (n - 2^(E - 25), E the bit length of |n| - 1), on either
// side: kept to the 2^-32 units by truncation alone it would land on the
// midpoint and round up. Every n of the 16-bit range, the tiny term from
// either sample.
TEST(MixExact, TinyTermNextToTheMidpointBelowAnInteger) {
    for (int32_t n = -32768; n <= 32767; ++n) {
        if (n == 0) continue;
        const int32_t m = n < 0 ? -n : n;
        const int bits = 32 - az::clz32(static_cast<uint32_t>(m - 1));
        const int32_t toward_zero = n < 0 ? 1 : -1;
        for (const int32_t off : {1, -1}) {
            // (2^(E + 8) + off) 2^-33: the midpoint's distance from n, +-2^-33.
            const float tiny = std::ldexp(static_cast<float>((1 << (bits + 8)) + off), -33);
            const az::ExactGain one = az::exact_gain(1.0f), small = az::exact_gain(tiny);
            const int32_t want = az::mix_sample(toward_zero, n, tiny, 1.0f);
            ASSERT_EQ(az::mix_exact_sample(toward_zero, n, small, one), want) << "n " << n << " off " << off;
            ASSERT_EQ(az::mix_exact_sample(n, toward_zero, one, small), want) << "n " << n << " off " << off;
#if defined(AZ_ARMV5E_FAST_FORMS)
            const az::ExactGain gains[2] = {small, one};
            ASSERT_EQ(az_mix_exact_armv5e(toward_zero, n, gains), want) << "n " << n << " off " << off;
#endif
        }
    }
}

}  // namespace
