// The mix's selected forms (az_fast_forms().mix_block and, on 16-bit
// blocks, mix_block16: the ARMv5TE exact integer path, or the NEON form)
// against the portable az::mix_block, bit for bit: zoom-law gains and
// random gain words of every magnitude, random and extreme samples, and
// samples placed where the sum lies next to an integer (where the
// fixed-point path must hand over to the exact steps).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "fast_forms.h"
#include "test_util.h"

namespace {

using aztest::Rng;

struct Block {
    std::vector<int32_t> left, right, cntr;
};

bool all_16bit(const std::vector<int32_t> &w) {
    for (const int32_t x : w) {
        if (x < -32768 || x > 32767) return false;
    }
    return true;
}

// Mixes copies of the block with the portable kernel and the selected form,
// and with the bounded form where every word is a 16-bit value; true if
// every word agrees.
::testing::AssertionResult same_mix(const Block &b, float ambient, float centre) {
    const auto n = static_cast<int32_t>(b.cntr.size());
    std::vector<int32_t> l1 = b.left, r1 = b.right;
    az::mix_block_portable(l1.data(), r1.data(), b.cntr.data(), n, centre, ambient);
    const bool bounded = all_16bit(b.left) && all_16bit(b.right) && all_16bit(b.cntr);
    for (const auto form : {az_fast_forms().mix_block, az_fast_forms().mix_block16}) {
        if (form == az_fast_forms().mix_block16 && !bounded) continue;
        std::vector<int32_t> l2 = b.left, r2 = b.right;
        form(l2.data(), r2.data(), b.cntr.data(), n, centre, ambient);
        for (int32_t i = 0; i < n; ++i) {
            if (l1[i] != l2[i] || r1[i] != r2[i]) {
                return ::testing::AssertionFailure()
                       << (form == az_fast_forms().mix_block ? "mix_block" : "mix_block16") << " sample " << i
                       << " v " << b.left[i] << "/" << b.right[i] << " c " << b.cntr[i] << " gains "
                       << std::hexfloat << ambient << " " << centre;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Random 16-bit samples, scaled down by a random shift (quiet and loud
// blocks), with the extremes sprinkled in.
Block random_block(Rng &rng, int32_t n) {
    Block b{std::vector<int32_t>(n), std::vector<int32_t>(n), std::vector<int32_t>(n)};
    const int shift = static_cast<int>(rng.below(16));
    constexpr int32_t kExtremes[] = {-32768, 32767, 0, -1, 1};
    for (int32_t i = 0; i < n; ++i) {
        b.left[i] = rng.i16() >> shift;
        b.right[i] = rng.i16() >> shift;
        b.cntr[i] = rng.i16() >> shift;
        if (rng.below(16) == 0) b.left[i] = kExtremes[rng.below(5)];
        if (rng.below(16) == 0) b.cntr[i] = kExtremes[rng.below(5)];
    }
    return b;
}

// Left samples chosen so that v ambient + c centre lands within a few units
// of an integer k (or exactly on it): the cases the error bound must catch.
Block boundary_block(Rng &rng, int32_t n, float ambient, float centre) {
    Block b = random_block(rng, n);
    for (int32_t i = 0; i < n; ++i) {
        const double k = static_cast<double>(static_cast<int32_t>(rng.below(65536)) - 32768);
        const double c = static_cast<double>(b.cntr[i]) * static_cast<double>(centre);
        const double v = std::round((k - c) / static_cast<double>(ambient)) +
                         static_cast<double>(static_cast<int32_t>(rng.below(3)) - 1);
        b.left[i] = static_cast<int32_t>(std::fmin(32767.0, std::fmax(-32768.0, v)));
    }
    return b;
}

// The gains the zoom law gives, over a sweep of zoom_max and zoom
// positions (beyond zoom_max too, where the ambient gain turns negative).
std::vector<std::pair<float, float>> zoom_law_gains() {
    std::vector<std::pair<float, float>> g;
    for (const float zoom_max : {1.5f, 2.0f, 4.0f, 8.0f, 20.0f}) {
        for (float zoom = 1.0f; zoom <= zoom_max + 1.0f; zoom += 0.05f) {
            g.emplace_back(getAmbientGain(zoom_max, zoom), getCenterGain(zoom_max, zoom));
        }
    }
    return g;
}

// The float whose bits are word (std::bit_cast, which emscripten's C++
// library lacks).
float float_of_word(uint32_t word) {
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

// A gain word with a random mantissa and sign and an exponent from 2^-45
// to just above 2^8.
float random_gain(Rng &rng) {
    const uint32_t exponent = 127u - 45u + rng.below(54);
    return float_of_word((rng.next() & 0x807FFFFFu) | exponent << 23);
}

TEST(MixFastForm, ZoomLawGainsOnRandomAndBoundarySamples) {
    Rng rng(20261231);
    for (const auto &[ambient, centre] : zoom_law_gains()) {
        for (int rep = 0; rep < 4; ++rep) {
            ASSERT_TRUE(same_mix(random_block(rng, 256), ambient, centre));
            if (ambient != 0.0f) {
                ASSERT_TRUE(same_mix(boundary_block(rng, 256, ambient, centre), ambient, centre));
            }
        }
    }
}

TEST(MixFastForm, RandomGainWordsOfEveryMagnitude) {
    Rng rng(7);
    for (int rep = 0; rep < 3000; ++rep) {
        const float ambient = random_gain(rng), centre = random_gain(rng);
        ASSERT_TRUE(same_mix(random_block(rng, 64), ambient, centre));
        ASSERT_TRUE(same_mix(boundary_block(rng, 64, ambient, centre), ambient, centre));
    }
}

TEST(MixFastForm, SpecialGainsAndOutOfRangeSamples) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float specials[] = {0.0f,   -0.0f,     1.0f,   -1.0f,  0x1.fffffep7f, -0x1.fffffep7f, 256.0f,
                              -256.0f, 0x1p-9f, 0x1.fffffep-10f, 1e-40f, -1e-40f, 0x1p-126f, kInf,
                              -kInf,  std::numeric_limits<float>::quiet_NaN(), 3.0f, 0.34482759f, 0x1.fffffep2f,
                              -0x1.fffffep2f, 8.0f,   4.0f,    -0.5f,   0x1p-11f, 0x1.8p-12f};
    Rng rng(99);
    for (const float a : specials) {
        for (const float c : specials) {
            Block b = random_block(rng, 32);
            ASSERT_TRUE(same_mix(b, a, c));
            // Words beyond 16 bits send the whole block to the float steps.
            b.right[5] = 65536;
            b.cntr[9] = std::numeric_limits<int32_t>::min();
            b.left[17] = std::numeric_limits<int32_t>::max();
            ASSERT_TRUE(same_mix(b, a, c));
        }
    }
}

// Gains and samples at the bottom of the float range, where a form whose
// arithmetic flushes subnormals to zero (ARMv7 NEON) would differ if the
// flush could reach the truncated sum: subnormal gains, and normal gains
// near 2^-126 with samples of opposite signs whose products cancel to a
// subnormal sum. The fixture checks that it makes such sums.
TEST(MixFastForm, SubnormalGainsAndSums) {
    Rng rng(126);
    int subnormal_sums = 0;
    for (int rep = 0; rep < 400; ++rep) {
        // Exponents from 2^-149 (the least subnormal) to 2^-120.
        auto tiny = [&rng] {
            const uint32_t biased = rng.below(8);  // 0: subnormal
            return float_of_word((rng.next() & 0x807FFFFFu) | biased << 23);
        };
        const float ambient = tiny(), centre = rep % 4 == 0 ? 3.0f : tiny();
        Block b = random_block(rng, 64);
        for (std::size_t i = 0; i < b.cntr.size(); ++i) {
            if (rng.below(2) == 0) {
                b.left[i] = static_cast<int32_t>(rng.below(7)) - 3;
                b.cntr[i] = static_cast<int32_t>(rng.below(7)) - 3;
            }
            const double s = static_cast<double>(b.left[i]) * static_cast<double>(ambient) +
                             static_cast<double>(b.cntr[i]) * static_cast<double>(centre);
            if (s != 0.0 && std::fabs(s) < 0x1p-126) ++subnormal_sums;
        }
        ASSERT_TRUE(same_mix(b, ambient, centre));
    }
    EXPECT_GT(subnormal_sums, 100);
}

TEST(MixFastForm, ShortAndOddLengths) {
    Rng rng(5);
    for (const int32_t n : {0, 1, 2, 3, 7, 255}) {
        Block b = random_block(rng, n);
        ASSERT_TRUE(same_mix(b, 0.34482759f, 3.0f));
        if (n == 0) continue;
        // A word beyond 16 bits in the last sample, after the whole groups
        // of four the block check folds at once.
        b.cntr[static_cast<std::size_t>(n - 1)] = 65536;
        ASSERT_TRUE(same_mix(b, 0.34482759f, 3.0f));
        b.cntr[static_cast<std::size_t>(n - 1)] = 0;
        b.right[static_cast<std::size_t>(n - 1)] = -32769;
        ASSERT_TRUE(same_mix(b, 0.34482759f, 3.0f));
    }
}

}  // namespace
