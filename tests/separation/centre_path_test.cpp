// The separation inside the centre path of a configured instance: identical
// channels come back whole one block later, independent channels fall to
// the gain floor, and a rate configuration clears the averages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using Block = std::vector<int32_t>;

// A 48000 Hz instance whose centre path is fed block by block through its
// own channel buffers.
struct CentrePath : ::testing::Test {
    aztest::InstancePtr inst{Orvalis_AudioZoom_Init()};

    void SetUp() override {
        Orvalis_AudioZoom_SamplingRateConfig(inst.get(), 0);
        inst->cntr_scale = 0x7FFFFFFF;
    }
    Block run(const Block &left, const Block &right) {
        std::copy(left.begin(), left.end(), inst->buffers->left);
        std::copy(right.begin(), right.end(), inst->buffers->right);
        Block out(256);
        az_mkcntr_proc(inst.get(), out.data());
        return out;
    }
    // Coherence of band b's averages, |<X>| / sqrt(<|SL|^2> <|SR|^2>): an
    // upper bound of the band's gain, so below 0.3 the gain is the floor.
    double coherence(int b) const {
        const AzCntrState &st = inst->cntr;
        const double xr = static_cast<double>(st.avg_cross_re[b]), xi = static_cast<double>(st.avg_cross_im[b]);
        return std::sqrt((xr * xr + xi * xi) / (static_cast<double>(st.avg_pow_left[b]) * static_cast<double>(st.avg_pow_right[b])));
    }
};

Block noise(aztest::Rng &r) {
    Block b(256);
    for (int32_t &v : b) v = r.i32() >> 4;  // |x| < 2^27, within the headroom's 2^28
    return b;
}

// Identical channels (1 kHz, amplitude 2^27): from the third call on every
// centre block is the previous input block within 0.1 % of the amplitude.
TEST_F(CentrePath, IdenticalChannelsReturnThePreviousBlock) {
    const double amp = std::ldexp(1.0, 27), pi = std::acos(-1.0);
    Block prev;
    for (int t = 0; t < 10; ++t) {
        Block x(256);
        for (int i = 0; i < 256; ++i) x[i] = static_cast<int32_t>(std::lround(amp * std::sin(2.0 * pi * 1000.0 * (256 * t + i) / 48000.0)));
        const Block out = run(x, x);
        for (int i = 0; i < 256 && t >= 2; ++i) ASSERT_NEAR(out[i], prev[i], 1e-3 * amp) << t << " " << i;
        prev = x;
    }
}

// Independent noise in the two channels: from about the twentieth frame on
// most bands' coherence, and with it their gain, is below the floor, and the
// centre block carries about 0.3 of the previous block's channel mean.
TEST_F(CentrePath, IndependentChannelsFallToTheFloor) {
    aztest::Rng r(4242u);
    Block prev_mean(256, 0);
    for (int t = 0; t < 40; ++t) {
        const Block l = noise(r), rr = noise(r);
        const Block out = run(l, rr);
        if (t >= 20) {
            int floored = 0;
            for (int b = 0; b < inst->cntr.band_count; ++b) floored += coherence(b) < 0.3;
            EXPECT_GT(2 * floored, inst->cntr.band_count) << t;
            double e_out = 0.0, e_mean = 0.0;
            for (int i = 0; i < 256; ++i) e_out += static_cast<double>(out[i]) * out[i], e_mean += prev_mean[i] * static_cast<double>(prev_mean[i]);
            EXPECT_LT(std::sqrt(e_out / e_mean), 0.35) << t;
        }
        for (int i = 0; i < 256; ++i) prev_mean[i] = (l[i] + rr[i]) / 2;
    }
}

// A rate configuration after frames have been processed clears all 38
// entries of the four averages and selects the rate's bands.
TEST_F(CentrePath, RateConfigurationClearsTheAverages) {
    aztest::Rng r(77u);
    for (int t = 0; t < 4; ++t) run(noise(r), noise(r));
    const AzCntrState &st = inst->cntr;
    EXPECT_NE(st.avg_pow_left[0] | st.avg_cross_re[37], 0);
    Orvalis_AudioZoom_SamplingRateConfig(inst.get(), 2);
    EXPECT_EQ(st.band_count, 37);
    EXPECT_EQ(st.band_edges, az_sfERB32k);
    for (int b = 0; b < AZ_MAX_BANDS; ++b) {
        ASSERT_EQ(st.avg_pow_left[b] | st.avg_pow_right[b] | st.avg_cross_re[b] | st.avg_cross_im[b], 0) << b;
    }
}

}  // namespace
