// Zoom gains (bit patterns of the single-precision evaluation), the mix of
// one sample and the exported level tables.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "tovelin_audiozoom.h"

namespace {

// Comparing words instead of floats also tells 0.0 from -0.0, which compare equal as floats.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

struct GainCase {
    float zoom_max, zoom;
    uint32_t want_bits;
};

// The expected centre gains lie on a line from 1.1 at zoom 1.1 to 4 at zoom_max. For zoom_max 8
// and zoom 2 that is 1.1 + 0.9 * 2.9 / 6.9, about 1.478 (0x3FBD37A8).
TEST(Gains, BitPatterns) {
    const GainCase centre[] = {
        {4.0f, 1.5f, bits(1.5f)}, {4.0f, 2.0f, bits(2.0f)}, {4.0f, 4.0f, bits(4.0f)},
        {8.0f, 1.1f, 0x3F8CCCCD}, {8.0f, 2.0f, 0x3FBD37A8},
    };
    // The ambient values fall from 1 at zoom 1.1 to 0 at zoom_max. Rounding shows in 0x3F7FFFFE,
    // two steps below 1.0, so rearranging the arithmetic can break this case.
    const GainCase ambient[] = {
        {4.0f, 4.0f, bits(0.0f)}, {4.0f, 1.1f, 0x3F7FFFFE},
        {8.0f, 1.1f, bits(1.0f)}, {8.0f, 2.0f, 0x3F5E9BD3},
    };
    for (const auto &c : centre)
        EXPECT_EQ(bits(getCenterGain(c.zoom_max, c.zoom)), c.want_bits) << c.zoom_max << " " << c.zoom;
    for (const auto &c : ambient)
        EXPECT_EQ(bits(getAmbientGain(c.zoom_max, c.zoom)), c.want_bits) << c.zoom_max << " " << c.zoom;
}

// Exact single-precision results, compared bit for bit.
TEST(Gains, NoClampingOutsideTheRange) {
    // Past zoom_max the same lines simply run on: 1.1 + 2.9 * 2.9 / 0.9 is about 10.444, and 1 -
    // 2.9 / 0.9 is about -2.222.
    EXPECT_EQ(bits(getCenterGain(2.0f, 4.0f)), bits(10.444445f));
    EXPECT_EQ(bits(getAmbientGain(2.0f, 4.0f)), bits(-2.2222223f));
    // zoom_max left at 0.0 by an instance created without the wrapper.
    EXPECT_EQ(bits(getCenterGain(0.0f, 2.0f)), bits(-1.2727275f));
    EXPECT_EQ(bits(getAmbientGain(0.0f, 2.0f)), bits(1.8181818f));
    EXPECT_GT(getAmbientGain(4.0f, 1.05f), 1.0f);
}

// The sample v is scaled by ambient and c by centre before the two are added.
struct MixCase {
    int32_t v, c;
    float ambient, centre;
    int32_t want;
};

// Converting NaN or an out-of-range float to int32_t is undefined in C++, so both must be dealt
// with before the conversion. With gains of 1e30 the sum is still finite, about 6.6e34, yet far
// beyond int32_t.
TEST(Mix, TruncatesTowardZeroAndSaturatesTo16Bits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const MixCase cases[] = {
        {3, 0, 0.5f, 2.0f, 1},           // 1.5 -> 1
        {-3, 0, 0.5f, 2.0f, -1},         // -1.5 -> -1
        {100, 10, 1.0f, 1.1f, 111},      // 100 + 11.000001 -> 111
        {20000, 20000, 0.0f, 2.0f, 32767},
        {40000, 0, 1.0f, 0.0f, 32767},   // the range is never wrapped
        {-32768, -32768, 1.0f, 4.0f, -32768},
        {1000, 1000, nan, 2.0f, 0},      // NaN gain: silent mix
        {1000, 1000, 1.0f, nan, 0},
        {32767, 32767, 1e30f, 1e30f, 32767},
    };
    for (const auto &c : cases)
        EXPECT_EQ(az::mix_sample(c.v, c.c, c.ambient, c.centre), c.want) << c.v << " " << c.c;
}

TEST(LevelTables, Values) {
    for (int i = 0; i < 30; ++i) {
        // The value is formed in double and narrowed once; summing in single precision could
        // differ in the last bit. Entry 29 is 4.0.
        EXPECT_EQ(level_cnt_table[i], static_cast<float>(1.1 + 0.1 * i)) << i;
        EXPECT_EQ(level_enf_table[i], 0);
    }
    // The ambient table has no constant step: it drops by 0.04 at first and by 0.05 from entry 23
    // to 24, so it can't be replaced by one linear formula.
    EXPECT_EQ(level_amb_table[0], 1.0f);
    EXPECT_EQ(level_amb_table[1], 0.96f);
    EXPECT_EQ(level_amb_table[23], 0.30f);
    EXPECT_EQ(level_amb_table[24], 0.25f);
    EXPECT_EQ(level_amb_table[29], 0.0f);
}

}  // namespace
