// Host calls of both layers: rate codes, zoom setter, pass-through rule,
// count convention, version. (In-place processing: CallSizes in
// chain_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::make_instance;
using aztest::stereo_noise;

// One row of the rate table. The high-pass set is compared by address, so an equal copy of the
// coefficients at another place would not match.
struct RateCase {
    int32_t code;
    int32_t rate;
    const AzBiquadCoef *hpf;
};

// Codes 1 to 5 each have their own rate, while 0 and the codes outside that range, down to the
// smallest int32, are accepted with AZ_OK and select 48000 Hz.
TEST(RateConfig, CodesSelectRateAndHighPass) {
    const RateCase cases[] = {
        {1, 44100, &fCoeff_HPF_44k}, {2, 32000, &fCoeff_HPF_32k}, {3, 24000, &fCoeff_HPF_24k},
        {4, 22050, &fCoeff_HPF_22k}, {5, 16000, &fCoeff_HPF_16k}, {0, 48000, &fCoeff_HPF_48k},
        {6, 48000, &fCoeff_HPF_48k}, {100, 48000, &fCoeff_HPF_48k}, {-1, 48000, &fCoeff_HPF_48k},
        {std::numeric_limits<int32_t>::min(), 48000, &fCoeff_HPF_48k},
    };
    for (const auto &c : cases) {
        aztest::InstancePtr inst(Orvalis_AudioZoom_Init());
        ASSERT_TRUE(inst);
        EXPECT_EQ(Orvalis_AudioZoom_SamplingRateConfig(inst.get(), c.code), AZ_OK) << c.code;
        EXPECT_EQ(inst->sample_rate, c.rate) << c.code;
        // The free lookup must agree with what the setter stored, so the two cannot drift apart.
        EXPECT_EQ(az_rate_hz(c.code), c.rate) << c.code;
        EXPECT_EQ(inst->hpf_coef, c.hpf) << c.code;
        EXPECT_EQ(inst->in_fill, 0);
        EXPECT_EQ(inst->out_pending, 256);
    }
}

TEST(RateConfig, RateCodeOfHzInvertsTheCodes) {
    // The round trip stops at 5 because code 6 also gives 48000 Hz, which maps back to 0.
    for (int32_t code = 0; code <= 5; ++code) EXPECT_EQ(az_rate_code(az_rate_hz(code)), code);
    // The rate must match exactly: 44099 is not rounded to 44100 but gives -1.
    for (int32_t hz : {0, 8000, 44099, 96000, -48000}) EXPECT_EQ(az_rate_code(hz), -1) << hz;
}

TEST(RateConfig, LeavesZoomAloneAndRestartsTheStream) {
    auto inst = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 2.0f);
    // 1000 frames leave a partial block behind (1000 - 3 * 256 = 232), so the restart below has
    // something to clear.
    auto in = stereo_noise(1000, 7);
    std::vector<int16_t> out(in.size());
    Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
    EXPECT_NE(inst->in_fill, 0);
    Orvalis_AudioZoom_SamplingRateConfig(inst.get(), 2);
    EXPECT_EQ(inst->zoom_pos, 2.0f);
    EXPECT_EQ(inst->zoom_active, 1);
    EXPECT_EQ(inst->zoom_max, 4.0f);
    EXPECT_EQ(inst->in_fill, 0);
    EXPECT_EQ(inst->out_pending, 256);
    EXPECT_EQ(inst->delay_idx, 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(inst->out_carry_left[i], 0);
}

// One position with the setter's status, the stored activity flag and whether a call copies its
// input.
struct ZoomCase {
    float zoom;
    int32_t status;
    int32_t active;
    bool passes_through;
};

TEST(ZoomPos, SetterStatusActivityAndPassThrough) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rows fit three separate comparisons: the status reports zoom < 1, the flag needs zoom >=
    // 1, and pass-through needs zoom <= 1. So 1.0 is active yet copied, and the next float above
    // it is already processed. NaN fails all three comparisons, giving AZ_OK, inactive and
    // processed.
    const ZoomCase cases[] = {
        {1.0f, AZ_OK, 1, true},   {1.05f, AZ_OK, 1, false}, {0.5f, AZ_ZOOM_BELOW_ONE, 0, true},
        {-1.0f, AZ_ZOOM_BELOW_ONE, 0, true}, {nan, AZ_OK, 0, false}, {4.0f, AZ_OK, 1, false},
        {std::nextafter(1.0f, 2.0f), AZ_OK, 1, false},
        {-std::numeric_limits<float>::infinity(), AZ_ZOOM_BELOW_ONE, 0, true},
        {std::numeric_limits<float>::infinity(), AZ_OK, 1, false},
        {-3e38f, AZ_ZOOM_BELOW_ONE, 0, true}, {3e38f, AZ_OK, 1, false},
    };
    for (const auto &c : cases) {
        auto inst = make_instance();
        EXPECT_EQ(Orvalis_AudioZoom_ZoomPosConfig(inst.get(), c.zoom), c.status) << c.zoom;
        EXPECT_EQ(inst->zoom_active, c.active) << c.zoom;
        // Processed calls go through the engine, which moves the carries;
        // pass-through copies and leaves them alone.
        auto in = stereo_noise(100, 3);
        // The fill pattern keeps a call that writes nothing from looking like a copy of the noise.
        std::vector<int16_t> out(in.size(), 0x5555);
        Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
        EXPECT_EQ(out == in, c.passes_through) << c.zoom;
        EXPECT_EQ(az_zoom_passes_through(c.zoom) != 0, c.passes_through) << c.zoom;
        // 100 frames are less than a block of 256, so a processed call leaves all of them waiting
        // in the instance.
        EXPECT_EQ(inst->in_fill, c.passes_through ? 0 : 100) << c.zoom;
        EXPECT_EQ(inst->cntr_scale, 0x7FFFFFFF);
    }
}

TEST(Wrapper, InitReturnsBelowOneForEveryCodeAndPassesThrough) {
    // AZ_ZOOM_BELOW_ONE from Init is the normal result here, not a failure: the calls that follow
    // return AZ_OK and copy, even with a zoom_max of 4.
    for (int32_t code : {-1, 0, 1, 2, 3, 4, 5, 6, 100}) {
        EXPECT_EQ(Tovelin_AudioZoom_wrapper_Init(code, 4.0f), AZ_ZOOM_BELOW_ONE) << code;
        auto in = stereo_noise(700, 11);
        std::vector<int16_t> out(in.size());
        // The wrapper takes the output before the input, the reverse of the instance layer's
        // order.
        EXPECT_EQ(Tovelin_AudioZoom_wrapper_Exe(out.data(), in.data(), static_cast<int32_t>(in.size())), AZ_OK);
        EXPECT_EQ(out, in) << code;
        Tovelin_AudioZoom_wrapper_DeInit();
    }
}

TEST(Wrapper, ForwardsToTheInstanceLayer) {
    // The wrapper with zoom_max 3 must equal an instance-layer instance with
    // the same zoom_max, and SetPar must report like the setter.
    ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(2, 3.0f), AZ_ZOOM_BELOW_ONE);
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(0.9f), AZ_ZOOM_BELOW_ONE);
    // This second position is the one in force for the comparison, so the instance below gets 2.5
    // too.
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(2.5f), AZ_OK);
    auto inst = make_instance(2, 3.0f);
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 2.5f);

    auto in = stereo_noise(3000, 5);
    std::vector<int16_t> a(in.size()), b(in.size());
    // Both layers filter through the same process-wide high-pass memories. Without a reset before
    // each run, the second would start from what the first left and the outputs could differ.
    aztest::reset_filter_memories();
    Tovelin_AudioZoom_wrapper_Exe(a.data(), in.data(), static_cast<int32_t>(in.size()));
    aztest::reset_filter_memories();
    Orvalis_AudioZoom_Exe(inst.get(), in.data(), b.data(), static_cast<int32_t>(in.size()));
    EXPECT_EQ(a, b);
    Tovelin_AudioZoom_wrapper_DeInit();
}

// A position of 0 lies below one, so a fresh instance copies its input although no rate has been
// configured.
TEST(Instance, FreshInstanceIsZeroAndPassesThrough) {
    aztest::InstancePtr inst(Orvalis_AudioZoom_Init());
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->zoom_max, 0.0f);
    EXPECT_EQ(inst->zoom_pos, 0.0f);
    EXPECT_EQ(inst->zoom_active, 0);
    EXPECT_EQ(inst->buffers->count, 0);
    auto in = stereo_noise(64, 9);
    std::vector<int16_t> out(in.size());
    Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
    EXPECT_EQ(out, in);
}

// A processing zoom on an instance whose rate was never configured is
// refused with AZ_ERR_NOT_CONFIGURED, and neither the record, its buffers nor
// dst change; after the configuration the same call processes.
TEST(Instance, ProcessingBeforeRateConfigurationIsRefused) {
    // NaN belongs in this list because it counts as a processing position.
    for (float zoom : {1.5f, 4.0f, std::numeric_limits<float>::quiet_NaN()}) {
        aztest::InstancePtr inst(Orvalis_AudioZoom_Init());
        ASSERT_TRUE(inst);
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), zoom);
        const AudioZoomInstance record = *inst;
        const AzChannelBuffers bufs = *inst->buffers;
        // The struct copy above holds just the pointers, so the samples need a copy of their own.
        const std::vector<int32_t> left(bufs.left, bufs.left + AZ_MAX_FRAMES);
        const auto in = stereo_noise(300, 5);
        std::vector<int16_t> out(in.size(), 0x5555);
        EXPECT_EQ(Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size())),
                  AZ_ERR_NOT_CONFIGURED) << zoom;
        EXPECT_EQ(std::memcmp(&record, inst.get(), sizeof record), 0) << zoom;
        EXPECT_EQ(std::memcmp(&bufs, inst->buffers, sizeof bufs), 0) << zoom;
        // bufs.left still points at the instance's live buffer, so this compares its present
        // contents with the earlier copy.
        EXPECT_EQ(std::vector<int32_t>(bufs.left, bufs.left + AZ_MAX_FRAMES), left) << zoom;
        EXPECT_EQ(out, std::vector<int16_t>(in.size(), 0x5555)) << zoom;

        // The position is not set again: the one given before the configuration stays in force.
        ASSERT_EQ(Orvalis_AudioZoom_SamplingRateConfig(inst.get(), 0), AZ_OK);
        EXPECT_EQ(Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size())), AZ_OK);
        // Of the 300 frames one block of 256 is consumed and 44 wait for the next call.
        EXPECT_EQ(inst->in_fill, 300 - 256) << zoom;
    }
}

TEST(Instance, ProcessingKeepsTheOwnedBuffers) {
    auto inst = make_instance();
    AzChannelBuffers *b = inst->buffers;
    int32_t *l = b->left, *r = b->right, *c = b->cntr;
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 2.0f);
    auto in = stereo_noise(2048, 13);
    std::vector<int16_t> out(in.size());
    Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
    EXPECT_EQ(inst->buffers, b);
    EXPECT_EQ(b->left, l);
    EXPECT_EQ(b->right, r);
    EXPECT_EQ(b->cntr, c);
    // The count is in frames, half of the 4096 values passed in.
    EXPECT_EQ(b->count, 2048);
}

TEST(CountConvention, OddFinalValueAndShortCountsAreNotWritten) {
    // 0.5 takes the copying path and 2.0 the processing path; both must keep the convention.
    for (float zoom : {0.5f, 2.0f}) {
        auto inst = make_instance();
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), zoom);
        const int16_t in[5] = {1000, 2000, 3000, 4000, 5000};
        int16_t out[5] = {7, 7, 7, 7, 7};
        // Five values make two whole frames, so the fifth is ignored and out[4] keeps its marker.
        Orvalis_AudioZoom_Exe(inst.get(), in, out, 5);
        EXPECT_EQ(out[4], 7) << zoom;
        // Neither count holds a whole stereo frame, so nothing is written.
        for (int32_t count : {0, 1}) {
            int16_t o[2] = {7, 7};
            Orvalis_AudioZoom_Exe(inst.get(), in, o, count);
            EXPECT_EQ(o[0], 7) << zoom << " " << count;
            EXPECT_EQ(o[1], 7) << zoom << " " << count;
        }
        // Input held and output pending always add up to one block here: 0 + 256 after copying, 2
        // + 254 after processing two frames.
        EXPECT_EQ(inst->in_fill + inst->out_pending, 256);
    }
}

TEST(Version, IsTwo) { EXPECT_EQ(obx_az_check_version(), 2); }

}  // namespace

// Declared outside the unnamed namespace so that it keeps external linkage and can be defined in
// C.
extern "C" int c_client_round_trip(void);

namespace {

TEST(CHeader, UsableFromC) { EXPECT_EQ(c_client_round_trip(), 0); }

}  // namespace
