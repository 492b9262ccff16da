// The whole processing chain through the host layers: start-up silence and
// latency, independence of call sizes, bypass, resume after pass-through,
// shared filter memories, NaN zoom and zoom_max values outside the front
// ends' range, behaviour at full-scale overload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::InstancePtr;
using aztest::make_instance;
using aztest::stereo_noise;

// Largest |sample| of interleaved stereo over frames [from, to).
int32_t loudest(const std::vector<int16_t> &v, std::size_t from, std::size_t to) {
    int32_t m = 0;
    for (std::size_t i = 2 * from; i < 2 * to && i < v.size(); ++i) m = std::max(m, std::abs(int32_t{v[i]}));
    return m;
}

TEST(Chain, FirstFramesAfterConfigurationAreZero) {
    for (int32_t code : {0, 1, 2, 3, 4, 5}) {
        auto inst = make_instance(code, 4.0f);
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 3.0f);
        auto in = stereo_noise(2048, 17, 0);  // full-scale noise
        std::vector<int16_t> out(in.size());
        Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
        for (int i = 0; i < 2 * 512; ++i) ASSERT_EQ(out[i], 0) << code << " " << i;
        EXPECT_NE(std::vector<int16_t>(out.begin() + 2 * 768, out.end()), std::vector<int16_t>(out.size() - 2 * 768, 0))
            << code;
    }
}

// The output of a stream does not depend on how the host cuts it into calls:
// each case runs the stream through a fresh instance (filter memories from
// rest) and must equal the same stream in calls of 2048 frames into a
// separate buffer.
struct CallSizeCase {
    const char *name;
    std::size_t frames;
    uint32_t seed;
    int shift;  // noise level: full scale >> shift
    float zoom;
    std::vector<int32_t> sizes;  // frames per call, used cyclically
    bool odd_counts;             // every second call one value more
    bool in_place;
};

void PrintTo(const CallSizeCase &c, std::ostream *os) { *os << c.name; }

std::vector<int32_t> random_sizes() {
    aztest::Rng rng(5);
    std::vector<int32_t> sizes;
    for (int i = 0; i < 200; ++i) sizes.push_back(static_cast<int32_t>(1 + rng.below(rng.below(4) ? 300 : 2048)));
    return sizes;
}

const CallSizeCase kCallSizeCases[] = {
    {"RandomSizesWithOddCounts", 48000, 23, 1, 2.5f, random_sizes(), true, false},
    {"AroundTheBlockLength", 48000, 23, 1, 2.5f, {1, 255, 256, 257, 511}, false, false},
    {"OneCallAbove2048Frames", 2048 * 3 + 517, 31, 2, 2.5f, {2048 * 3 + 517}, false, false},
    {"ThousandFrameCalls", 2048 * 3 + 517, 31, 2, 2.5f, {1000}, false, false},
    {"InPlace", 5000, 21, 2, 3.0f, {1000}, false, true},
    {"InPlacePassThrough", 5000, 21, 2, 1.0f, {1000}, false, true},
};

class CallSizes : public ::testing::TestWithParam<CallSizeCase> {};

TEST_P(CallSizes, OutputEqualsCallsOf2048Frames) {
    const CallSizeCase &c = GetParam();
    const auto in = stereo_noise(c.frames, c.seed, c.shift);
    const auto run = [&](const std::vector<int32_t> &sizes, bool odd_counts, bool in_place) {
        auto inst = make_instance(0, 4.0f);
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), c.zoom);
        aztest::reset_filter_memories();
        return aztest::run_chunked(inst.get(), in, sizes, odd_counts, in_place);
    };
    EXPECT_EQ(run(c.sizes, c.odd_counts, c.in_place), run({2048}, false, false));
}

INSTANTIATE_TEST_SUITE_P(Chain, CallSizes, ::testing::ValuesIn(kCallSizeCases),
                         [](const ::testing::TestParamInfo<CallSizeCase> &p) { return std::string(p.param.name); });

// An impulse peaks exactly 768 frames later at every rate; the 512-point
// analysis frame spreads some of it earlier, but never by a whole frame and
// never by more than 32 units (the figures tovelin_audiozoom.h gives).
TEST(Chain, ImpulsePeaks768FramesLaterWithPreRingingInsideOneFrame) {
    for (int32_t code : {0, 1, 2, 3, 4, 5}) {
        for (float zoom : {1.05f, 2.0f, 4.0f}) {
            for (std::size_t t0 : {900u, 1001u, 1100u, 1155u}) {
                auto inst = make_instance(code, 4.0f);
                Orvalis_AudioZoom_ZoomPosConfig(inst.get(), zoom);
                aztest::reset_filter_memories();
                std::vector<int16_t> in(2 * 4096, 0);
                in[2 * t0] = in[2 * t0 + 1] = 8000;
                const auto out = aztest::run_chunked(inst.get(), in, {256});
                std::size_t peak = 0;
                for (std::size_t k = 0; k < 4096; ++k) {
                    if (std::abs(out[2 * k]) > std::abs(out[2 * peak])) peak = k;
                }
                EXPECT_EQ(peak, t0 + 768) << code << " " << zoom << " " << t0;
                EXPECT_EQ(loudest(out, 0, t0 + 768 - 512), 0) << code << " " << zoom << " " << t0;
                EXPECT_LE(loudest(out, 0, t0 + 768), 32) << code << " " << zoom << " " << t0;
            }
        }
    }
}

TEST(Chain, BypassIsBitIdenticalAndLeavesStateAlone) {
    auto inst = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 2.0f);
    auto in = stereo_noise(3000, 41, 1);
    std::vector<int16_t> out(in.size());
    Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), 2 * 1700);

    for (float zoom : {1.0f, 0.7f, -3.0f}) {
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), zoom);
        std::vector<unsigned char> before(sizeof(AudioZoomInstance));
        std::memcpy(before.data(), inst.get(), before.size());
        AzBiquadState filters[28];
        std::memcpy(filters, iir32str, sizeof(filters));
        const std::vector<int32_t> chan(inst->buffers->left, inst->buffers->left + 2048);

        Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
        EXPECT_EQ(out, in) << zoom;
        EXPECT_EQ(std::memcmp(before.data(), inst.get(), before.size()), 0) << zoom;
        EXPECT_EQ(std::memcmp(filters, iir32str, sizeof(filters)), 0) << zoom;
        EXPECT_EQ(chan, std::vector<int32_t>(inst->buffers->left, inst->buffers->left + 2048)) << zoom;
    }
}

// The high-pass memories are process-wide: a second instance continues from
// where the first left them.
TEST(Chain, InstancesShareTheFilterMemories) {
    const auto in = stereo_noise(4096, 3, 1);
    std::vector<int16_t> out_a(in.size()), out_b(in.size()), out_b2(in.size());
    aztest::reset_filter_memories();
    auto a = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(a.get(), 2.0f);
    Orvalis_AudioZoom_Exe(a.get(), in.data(), out_a.data(), 4096);
    AzBiquadState after_a[28];
    std::memcpy(after_a, iir32str, sizeof(after_a));

    auto b = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(b.get(), 2.0f);
    Orvalis_AudioZoom_Exe(b.get(), in.data() + 4096, out_b.data(), 4096);

    // The same second instance from rest gives another output; from the
    // first instance's memories, the same output.
    aztest::reset_filter_memories();
    auto c = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(c.get(), 2.0f);
    Orvalis_AudioZoom_Exe(c.get(), in.data() + 4096, out_b2.data(), 4096);
    EXPECT_NE(out_b2, out_b);
    std::memcpy(iir32str, after_a, sizeof(after_a));
    auto d = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(d.get(), 2.0f);
    Orvalis_AudioZoom_Exe(d.get(), in.data() + 4096, out_b2.data(), 4096);
    EXPECT_EQ(out_b2, out_b);
}

TEST(Chain, NanZoomGivesASilentMix) {
    auto inst = make_instance();
    EXPECT_EQ(Orvalis_AudioZoom_ZoomPosConfig(inst.get(), std::numeric_limits<float>::quiet_NaN()), AZ_OK);
    auto in = stereo_noise(4096, 8, 0);
    std::vector<int16_t> out(in.size(), 1);
    for (int k = 0; k < 4; ++k)
        Orvalis_AudioZoom_Exe(inst.get(), in.data() + 2048 * k, out.data() + 2048 * k, 2048);
    for (int16_t v : out) ASSERT_EQ(v, 0);
    EXPECT_EQ(inst->delay_idx, 0);  // the centre stage did not run
}

// Identical full-scale square waves at full zoom: the high-pass overshoot
// times the centre gain exceeds the 16-bit range; the output must keep the
// sign of each edge (no wrap-around click) while the limiter takes it down.
TEST(Chain, FullScaleSquareWaveAtFullZoomKeepsItsSign) {
    const int32_t period = 960;  // 50 Hz at 48000 Hz
    const int32_t frames = 48000;
    std::vector<int16_t> in(2 * frames);
    for (int32_t i = 0; i < frames; ++i) {
        const int16_t v = (i % period) < period / 2 ? int16_t{32767} : int16_t{-32768};
        in[2 * i] = in[2 * i + 1] = v;
    }
    ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(0, 4.0f), AZ_ZOOM_BELOW_ONE);
    ASSERT_EQ(Tovelin_AudioZoom_wrapper_SetPar(4.0f), AZ_OK);
    std::vector<int16_t> out(in.size());
    for (int32_t f = 0; f < frames; f += 480)
        Tovelin_AudioZoom_wrapper_Exe(out.data() + 2 * f, in.data() + 2 * f, 2 * 480);
    Tovelin_AudioZoom_wrapper_DeInit();

    int32_t checked = 0, largest = 0;
    for (int32_t k = 768 + 2 * period; k < frames; ++k) {
        const int32_t src = k - 768;
        const int32_t since_edge = src % (period / 2);
        const int32_t sign = in[2 * src] > 0 ? 1 : -1;
        for (int ch = 0; ch < 2; ++ch) {
            const int32_t v = out[2 * k + ch];
            largest = std::max(largest, std::abs(v));
            if (since_edge < 48) {  // the overshoot right after an edge
                ASSERT_GT(v * sign, 0) << "sample " << k << " channel " << ch;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_LE(largest, 32767);
    EXPECT_GT(largest, 20000);
}

TEST(Chain, LimiterEngagesOnTheSquareWave) {
    auto inst = make_instance(0, 4.0f);
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 4.0f);
    std::vector<int16_t> in(2 * 2048), out(in.size());
    for (int k = 0; k < 8; ++k) {
        for (int32_t i = 0; i < 2048; ++i)
            in[2 * i] = in[2 * i + 1] = ((k * 2048 + i) % 960) < 480 ? int16_t{32767} : int16_t{-32768};
        Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), 2 * 2048);
    }
    int32_t peak = 0;
    for (int i = 0; i < 32; ++i) peak = std::max(peak, inst->cntr.lim_peak_hist[0][i]);
    EXPECT_GT(peak, 0x0FFFFFFF);
}

// Pass-through leaves the pipeline as it was, so resuming replays what it
// held when the pause began. The rate configuration restarts it (the start-up
// silence again), but the process-wide high-pass memories keep the last
// samples before the pause; clearing them too makes silence resume as
// silence. (The remedy tovelin_audiozoom.h gives.)
TEST(Chain, ResumeAfterPassThroughReplaysUnlessRestarted) {
    const auto noise = stereo_noise(10000, 12, 0);
    const std::vector<int16_t> silence(2 * 8192, 0);
    const auto resumed = [&](bool reconfigure, bool clear_filters) {
        aztest::reset_filter_memories();
        auto inst = make_instance();
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 4.0f);
        aztest::run_chunked(inst.get(), noise, {480});
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 1.0f);
        EXPECT_EQ(aztest::run_chunked(inst.get(), noise, {480}), noise);
        if (reconfigure) Orvalis_AudioZoom_SamplingRateConfig(inst.get(), 0);
        if (clear_filters) aztest::reset_filter_memories();
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 4.0f);
        return aztest::run_chunked(inst.get(), silence, {480});
    };
    const auto replay = resumed(false, false);
    const auto restarted = resumed(true, false);
    EXPECT_GT(loudest(replay, 0, 1024), 16000);      // old audio at its old level
    EXPECT_EQ(loudest(restarted, 0, 512), 0);        // the start-up silence
    EXPECT_GT(loudest(restarted, 512, 8192), 64);    // the filters' step from the old samples
    EXPECT_EQ(resumed(true, true), silence);
}

// A zoom_max outside the front ends' range keeps the law's arithmetic: NaN
// and infinities give NaN gains and silence, with status 0 throughout.
TEST(Chain, NanOrInfiniteZoomMaxGivesSilence) {
    const auto in = stereo_noise(4096, 19, 1);
    for (float zoom_max : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()}) {
        ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(0, zoom_max), AZ_ZOOM_BELOW_ONE) << zoom_max;
        EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(2.0f), AZ_OK) << zoom_max;
        std::vector<int16_t> out(in.size(), 1);
        for (std::size_t f = 0; f < 4096; f += 1024)
            EXPECT_EQ(Tovelin_AudioZoom_wrapper_Exe(out.data() + 2 * f, in.data() + 2 * f, 2 * 1024), AZ_OK);
        EXPECT_EQ(out, std::vector<int16_t>(in.size(), 0)) << zoom_max;
        Tovelin_AudioZoom_wrapper_DeInit();
    }
}

// Above FLT_MAX / 1.1 the product zoom_max * 1.1 overflows: an infinite
// centre gain, and after the start-up every sample sits near full scale.
TEST(Chain, HugeZoomMaxGivesASquareWaveNearFullScale) {
    const auto in = stereo_noise(8192, 29, 3);
    ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(0, 3.1e38f), AZ_ZOOM_BELOW_ONE);
    Tovelin_AudioZoom_wrapper_SetPar(2.0f);
    std::vector<int16_t> out(in.size());
    for (std::size_t f = 0; f < 8192; f += 1024)
        Tovelin_AudioZoom_wrapper_Exe(out.data() + 2 * f, in.data() + 2 * f, 2 * 1024);
    Tovelin_AudioZoom_wrapper_DeInit();
    int32_t quietest = 32767, zeros = 0;
    for (std::size_t i = 2 * 1024; i < out.size(); ++i) {
        if (out[i] == 0) ++zeros;
        else quietest = std::min(quietest, std::abs(int32_t{out[i]}));
    }
    EXPECT_GE(quietest, 32000);
    EXPECT_LT(zeros, static_cast<int32_t>(out.size() - 2 * 1024) / 100);  // where the centre is exactly 0
}

}  // namespace
