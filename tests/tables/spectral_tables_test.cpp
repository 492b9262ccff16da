// Spectral tables: twiddles, bit-reversal pairs and the sine window,
// regenerated from their rules in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "tovelin_audiozoom.h"

namespace {

// Rebuilds the three tables from closed formulas and also pins chosen entries as literals, so a
// mistake shared by formula and table would still show. The bit reversal helper serves two of
// them: with 8 bits it orders the twiddle angles, with 9 bits it yields the swap partners.
const double kPi = std::acos(-1.0);

int reverse_bits(int i, int bits) {
    int r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

TEST(TwiddleTable, MatchesRule) {
    for (int g = 0; g < 256; ++g) {
        const double a = 2.0 * kPi * reverse_bits(g, 8) / 512.0;
        // Truncation is toward zero, which matters for negative values: g = 3 reverses to 192, the
        // angle is 3 * pi / 4, and -23169.77 becomes -23169, where floor would give -23170.
        EXPECT_EQ(az_fft_radix2_sp_twiddle_512[g].re, static_cast<int16_t>(std::trunc(32767.0 * std::cos(a)))) << g;
        EXPECT_EQ(az_fft_radix2_sp_twiddle_512[g].im, static_cast<int16_t>(std::trunc(32767.0 * std::sin(a)))) << g;
    }
}

TEST(TwiddleTable, EntriesOfTheCaseTable) {
    const struct { int g, re, im; } cases[] = {
        {0, 32767, 0},      {1, 0, 32767},     {2, 23169, 23169}, {3, -23169, 23169},
        {4, 30272, 12539},  {5, -12539, 30272}, {8, 32137, 6392},  {64, 32757, 804},
        {128, 32764, 402},  {254, 402, 32764}, {255, -32764, 402},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(az_fft_radix2_sp_twiddle_512[c.g].re, c.re) << c.g;
        EXPECT_EQ(az_fft_radix2_sp_twiddle_512[c.g].im, c.im) << c.g;
    }
}

TEST(BitRevTable, MatchesRule) {
    int p = 0;
    for (int i = 0; i < 512; ++i) {
        const int j = reverse_bits(i, 9);
        // Keeps each swap once and drops the 32 indices that equal their own reversal, leaving
        // (512 - 32) / 2 = 240 pairs.
        if (j <= i) continue;
        ASSERT_LT(p, 240);
        EXPECT_EQ(az_bit_rev_table[2 * p], i);
        EXPECT_EQ(az_bit_rev_table[2 * p + 1], j);
        ++p;
    }
    EXPECT_EQ(p, 240);
    const std::pair<int, int> first = {az_bit_rev_table[0], az_bit_rev_table[1]};
    const std::pair<int, int> last = {az_bit_rev_table[478], az_bit_rev_table[479]};
    EXPECT_EQ(first, std::make_pair(1, 256));
    EXPECT_EQ(last, std::make_pair(479, 503));
}

TEST(SineWindow, FixedEntriesExact) {
    const struct { int n; int32_t w; } cases[] = {
        {0, 4194293},       {1, 17370909},      {2, 30546859},      {128, 1521463172},
        {255, 2147464856},  {256, 2147479545},  {257, 2147413381},  {384, 1515531543},
        {510, 22158895},    {511, 8982473},
    };
    for (const auto &c : cases) EXPECT_EQ(az_sinTab[c.n], c.w) << c.n;
}

TEST(SineWindow, WithinTwelveUnitsOfRuleAndPeakAt256) {
    for (int n = 0; n < 512; ++n) {
        // The angle is offset by 1/512 radian, so entry 0 is not zero: the rule gives 4194301 and
        // the table holds 4194293, 8 units off. The offset also places 256 nearest to pi / 2.
        const double rule = std::round(2147483648.0 * std::sin((kPi * n + 1.0) / 512.0));
        EXPECT_LE(std::fabs(az_sinTab[n] - rule), 12.0) << n;
        EXPECT_GT(az_sinTab[n], 0) << n;
        if (n != 256) {
            EXPECT_LT(az_sinTab[n], az_sinTab[256]) << n;
        }
    }
}

TEST(SineWindow, HalvesReconstruct) {
    const double full = std::ldexp(1.0, 62);
    for (int n = 0; n < 256; ++n) {
        // Entries 256 apart differ by pi / 2, making them sine and cosine of one angle, so their
        // squares sum to 2^62.
        const double a = az_sinTab[n], b = az_sinTab[n + 256];
        EXPECT_LE(std::fabs((a * a + b * b) - full) / full, 1.1e-8) << n;
    }
}

}  // namespace
