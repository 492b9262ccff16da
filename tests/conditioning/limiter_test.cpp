// Look-ahead limiter: reset behaviour, steady levels and their frame gains,
// the peak hold and its reach at every rate, channel and pair symmetry, and
// the -2^31 sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using Block = std::vector<int32_t>;

class Limiter : public ::testing::Test {
protected:
    void SetUp() override { configure(0); }
    void configure(int32_t rate_code) {
        inst_.reset(Orvalis_AudioZoom_Init());
        Orvalis_AudioZoom_SamplingRateConfig(inst_.get(), rate_code);
        inst_->buffers->count = 256;
    }
    // One call on pair 0 with the same block on both channels; returns the
    // output (both channels must agree).
    Block call(Block l) {
        Block r = l;
        tq_limiter_proc(inst_.get(), l.data(), r.data(), 0);
        EXPECT_EQ(l, r);
        return l;
    }
    aztest::InstancePtr inst_;
};

Block level(int32_t v) { return Block(256, v); }

// For a word that may come out one of two ways (EXPECT_PRED prints all three).
bool one_of(int32_t v, int32_t a, int32_t b) { return v == a || v == b; }

// Where the expected words below come from. A frame whose held peak exceeds
// the ceiling 2^28 - 1 is scaled by the Q15 gain q >> 16, with the Q31
// q = floor((2^28 - 1) 2^31 / held).
constexpr int32_t gain_q15(int64_t held) {
    return static_cast<int32_t>(((((int64_t{1} << 28) - 1) << 31) / held) >> 16);
}
// A steady (scaled) level y leaves as the sum of two overlapping frames,
// (y w[j]) >> 15 + (y w[j + 128]) >> 15. The window pair sums to 32767 at
// j % 128 == 0 (0 + 32767) and to 32766 elsewhere (two floors of sin^2 and
// cos^2), so the output is (y 32767) >> 15 at the frame joints and
// (y 32766) >> 15, or one below it from the two floors, elsewhere (exact when
// y is a multiple of 2^15).
constexpr int64_t scaled(int64_t x, int32_t g_q15) { return (x * g_q15) >> 15; }
constexpr int64_t at_joint(int64_t y) { return (y * 32767) >> 15; }
constexpr int64_t between_joints(int64_t y) { return (y * 32766) >> 15; }

static_assert(gain_q15(0x10000000) == 2147483640 >> 16);  // q = (2^28 - 1) 8
static_assert(gain_q15(0x20000000) == 1073741820 >> 16);  // q = (2^28 - 1) 4
static_assert(gain_q15(0x7FFFFFFF) == 268435455 >> 16);   // q = 2^28 - 1 (+ 1/8, floored)
// 0x08000000 unscaled.
static_assert(at_joint(0x08000000) == 0x07FFF000 && between_joints(0x08000000) == 0x07FFE000);
// 0x20000000 scaled by gain_q15(0x20000000) = 16383: y = 0x0FFFC000.
static_assert(scaled(0x20000000, gain_q15(0x20000000)) == 0x0FFFC000);
static_assert(at_joint(0x0FFFC000) == 0x0FFFA000 && between_joints(0x0FFFC000) == 0x0FFF8001);
// 0x40000000 scaled by gain_q15(0x40000000) = 8191: y = 0x0FFF8000.
static_assert(scaled(0x40000000, gain_q15(0x40000000)) == 0x0FFF8000);
static_assert(at_joint(0x0FFF8000) == 0x0FFF6001 && between_joints(0x0FFF8000) == 0x0FFF4002);
// 0x04000000 under the held loud peak (gain 8191), then unscaled.
static_assert(at_joint(scaled(0x04000000, 8191)) == 16774656 && between_joints(scaled(0x04000000, 8191)) == 16774144);
static_assert(at_joint(0x04000000) == 67106816 && between_joints(0x04000000) == 67104768);

TEST_F(Limiter, FirstCallAfterResetOutputsZeros) {
    aztest::Rng rng(0x11);
    Block l(256), r(256);
    for (auto &v : l) v = rng.i32();
    for (auto &v : r) v = rng.i32();
    l[3] = INT32_MIN;
    tq_limiter_proc(inst_.get(), l.data(), r.data(), 0);
    EXPECT_EQ(l, Block(256, 0));
    EXPECT_EQ(r, Block(256, 0));
}

// Only count samples are touched.
TEST_F(Limiter, BlockLengthComesFromCount) {
    inst_->buffers->count = 64;
    Block l = level(12345), r = l;
    tq_limiter_proc(inst_.get(), l.data(), r.data(), 0);
    EXPECT_EQ(Block(l.begin() + 64, l.end()), Block(192, 12345));
    EXPECT_EQ(Block(r.begin() + 64, r.end()), Block(192, 12345));
}

// A count of 0 touches no sample, so null buffers are accepted (no copy from
// or to a null pointer: UBSan's nonnull check sees one).
TEST_F(Limiter, CountZeroAcceptsNullBuffers) {
    inst_->buffers->count = 0;
    tq_limiter_proc(inst_.get(), nullptr, nullptr, 0);
    Block l = level(777), r = l;
    inst_->buffers->count = 256;
    tq_limiter_proc(inst_.get(), l.data(), r.data(), 0);
    EXPECT_EQ(l, Block(256, 0));  // still the first block after the reset
}

// Steady level x: from the second call on, the output at j is the sum of the
// two overlapping frames' (((x g) >> 15) w) >> 15, with the frame gain g =
// gain_q15(held peak) above (the static_asserts tie the table's values to
// it), or x itself for an unscaled frame.
struct SteadyCase {
    int32_t x;
    int32_t g_q15;  // 0: unscaled
};

class LimiterSteady : public Limiter, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(LimiterSteady, OutputIsWindowSumOfScaledLevel) {
    const SteadyCase c = GetParam();
    const int64_t y = c.g_q15 ? (static_cast<int64_t>(c.x) * c.g_q15) >> 15 : c.x;
    call(level(c.x));
    for (int n = 0; n < 3; ++n) {
        const Block out = call(level(c.x));
        for (int j = 0; j < 256; ++j) {
            const int64_t want = ((y * az_hann_LIMIT[j]) >> 15) + ((y * az_hann_LIMIT[(j + 128) % 256]) >> 15);
            ASSERT_EQ(out[j], want) << j;
            ASSERT_LE(std::abs(out[j]), 0x0FFFFFFF);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LimiterLevels, LimiterSteady,
                         ::testing::Values(SteadyCase{0x08000000, 0}, SteadyCase{0x0FFFFFFF, 0},
                                           SteadyCase{-0x0FFFFFFF, 0},
                                           SteadyCase{0x10000000, 2147483640 >> 16},
                                           SteadyCase{0x20000000, 1073741820 >> 16},
                                           SteadyCase{0x7FFFFFFF, 268435455 >> 16},
                                           // |-2^31| is taken as 2^31 - 1.
                                           SteadyCase{INT32_MIN, 268435455 >> 16}));

TEST_F(Limiter, SteadyLevelsGiveTheDerivedWords) {
    call(level(0x08000000));
    Block out = call(level(0x08000000));
    for (int j = 0; j < 256; ++j) EXPECT_EQ(out[j], j % 128 ? 0x07FFE000 : 0x07FFF000) << j;

    configure(0);
    call(level(0x20000000));
    out = call(level(0x20000000));
    for (int j = 0; j < 256; ++j) {
        if (j % 128 == 0) EXPECT_EQ(out[j], 0x0FFFA000) << j;
        else EXPECT_PRED3(one_of, out[j], 0x0FFF8000, 0x0FFF8001) << j;
    }
}

// 48000 Hz (hold 17): silence, one block of 0x40000000, then 0x04000000.
TEST_F(Limiter, LoudBlockIsHeldForSeventeenFrames) {
    std::vector<Block> outs;
    outs.push_back(call(level(0)));
    outs.push_back(call(level(0x40000000)));
    for (int n = 0; n < 12; ++n) outs.push_back(call(level(0x04000000)));
    const Block &loud = outs[2];
    for (int j = 0; j < 256; ++j) ASSERT_EQ(loud[j], j % 128 ? 0x0FFF4002 : 0x0FFF6001) << j;
    for (int b = 3; b < 11; ++b)
        for (int j = 0; j < 256; ++j) {
            if (j % 128 == 0) ASSERT_EQ(outs[b][j], 16774656) << b << " " << j;
            else ASSERT_PRED3(one_of, outs[b][j], 16774143, 16774144) << b << " " << j;
        }
    const Block &rise = outs[11];
    EXPECT_EQ(rise[0], 16774656);
    EXPECT_EQ(rise[128], 67106816);
    EXPECT_EQ(std::is_sorted_until(rise.begin(), rise.begin() + 129) - rise.begin(), 129);  // rises to 128
    EXPECT_EQ(Block(rise.begin() + 129, rise.end()), Block(127, 67104768));
    for (int b = 12; b < 14; ++b)
        for (int j = 0; j < 256; ++j) ASSERT_EQ(outs[b][j], j % 128 ? 67104768 : 67106816) << b << " " << j;
}

// One loud sample in a quiet steady signal: the gain is lowered from 127..254
// samples before it to M 128 .. (M + 1) 128 - 1 samples after it, M the hold
// length of the rate.
struct HoldCase {
    int32_t rate_code, hold, peak_pos;
};

class LimiterHold : public Limiter, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LimiterHold, LoweredStretchAroundOnePeak) {
    const HoldCase c = GetParam();
    configure(c.rate_code);
    ASSERT_EQ(inst_->cntr.lim_hold_frames, c.hold);
    const int32_t quiet = 0x04000000;
    const int blocks = 24, peak = 4 * 256 + c.peak_pos;
    std::vector<int32_t> out;  // out[t] carries input t (one block of lag)
    for (int b = 0; b <= blocks; ++b) {
        Block in = level(quiet);
        if (b == peak / 256) in[peak % 256] = 0x40000000;
        const Block o = call(in);
        if (b > 0) out.insert(out.end(), o.begin(), o.end());
    }
    int first = -1, last = -1;
    for (int t = 256; t < static_cast<int>(out.size()); ++t) {
        const int32_t unscaled = t % 128 ? 67104768 : 67106816;
        if (t != peak && out[t] != unscaled) {
            if (first < 0) first = t;
            last = t;
        }
        ASSERT_LE(out[t], 0x0FFFFFFF);
    }
    EXPECT_GE(peak - first, 127);
    EXPECT_LE(peak - first, 254);
    EXPECT_GE(last - peak, c.hold * 128);
    EXPECT_LE(last - peak, (c.hold + 1) * 128 - 1);
}

INSTANTIATE_TEST_SUITE_P(LimiterRates, LimiterHold,
                         ::testing::Values(HoldCase{5, 7, 0}, HoldCase{5, 7, 255}, HoldCase{4, 9, 100},
                                           HoldCase{3, 9, 128}, HoldCase{2, 12, 127}, HoldCase{1, 17, 200},
                                           HoldCase{0, 17, 1}));

TEST_F(Limiter, HoldLengthUnchangedForUnknownRate) {
    inst_->sample_rate = 8000;
    az_limiter_init(inst_.get());
    EXPECT_EQ(inst_->cntr.lim_hold_frames, 17);
}

// The gain is common to both channels, and the two pairs are independent.
TEST_F(Limiter, ChannelsExchangedGiveOutputsExchangedAndPairsAreIndependent) {
    aztest::Rng rng(0xC4A);
    aztest::InstancePtr alone(Orvalis_AudioZoom_Init());
    Orvalis_AudioZoom_SamplingRateConfig(alone.get(), 0);
    alone->buffers->count = 256;
    for (int n = 0; n < 30; ++n) {
        Block l(256), r(256);
        for (int j = 0; j < 256; ++j) {
            l[j] = rng.i32() >> (n % 5);
            r[j] = rng.i32() >> (4 - n % 5);
        }
        Block l0 = l, r0 = r, l1 = r, r1 = l, la = l, ra = r;
        tq_limiter_proc(inst_.get(), l0.data(), r0.data(), 0);
        tq_limiter_proc(inst_.get(), l1.data(), r1.data(), 1);
        tq_limiter_proc(alone.get(), la.data(), ra.data(), 0);
        ASSERT_EQ(l0, r1) << n;
        ASSERT_EQ(r0, l1) << n;
        ASSERT_EQ(l0, la) << n;
        ASSERT_EQ(r0, ra) << n;
    }
}

// A reset clears positions, accumulators and tails but keeps the peak ring,
// whose old loud entries (31, 30, ...) still hold the gain down for the
// first M - 1 = 16 frames.
TEST_F(Limiter, ResetKeepsPeakRing) {
    for (int n = 0; n < 15; ++n) call(level(0));
    call(level(0x40000000));  // frames 30 and 31 of the ring
    int32_t ring[2][32];
    std::memcpy(ring, inst_->cntr.lim_peak_hist, sizeof(ring));
    Orvalis_AudioZoom_SamplingRateConfig(inst_.get(), 0);
    inst_->buffers->count = 256;
    EXPECT_EQ(std::memcmp(ring, inst_->cntr.lim_peak_hist, sizeof(ring)), 0);
    EXPECT_EQ(inst_->cntr.lim_hist_pos[0], 0);

    EXPECT_EQ(call(level(0x08000000)), Block(256, 0));
    for (int n = 1; n < 8; ++n) {
        const Block out = call(level(0x08000000));
        EXPECT_LT(*std::max_element(out.begin(), out.end()), 0x02100000) << n;
    }
    call(level(0x08000000));  // frame 16 is free of the old peaks: gain rises
    const Block out = call(level(0x08000000));
    for (int j = 0; j < 256; ++j) EXPECT_EQ(out[j], j % 128 ? 0x07FFE000 : 0x07FFF000) << j;
}

}  // namespace
