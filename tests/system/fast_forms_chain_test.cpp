// The whole chain with the selected fast forms against the portable
// kernels: two instances run the same calls (varying lengths, zoom
// positions, rates and signals from silence to full-scale overload), one
// with each selection, each with its own copy of the process-wide filter
// memories. After every call the output, the whole instance record, the
// words of its channel buffers the call wrote and iir32str must be
// identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fast_forms.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::Rng;

// One instance with its own filter memories, run with one selection.
struct Selection {
    aztest::InstancePtr inst = aztest::make_instance(0, 4.0f);
    AzBiquadState filters[28] = {};
    AzTier tier;

    explicit Selection(AzTier t) : tier(t) {}

    std::vector<int16_t> exe(const std::vector<int16_t> &in) {
        std::vector<int16_t> out(in.size());
        std::memcpy(iir32str, filters, sizeof filters);
        az_select_tier(tier);
        Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
        az_select_tier(kAzTopTier);
        std::memcpy(filters, iir32str, sizeof filters);
        return out;
    }
};

// The record with its one owned pointer cleared, so two instances compare.
AudioZoomInstance record_of(const AudioZoomInstance &inst) {
    AudioZoomInstance r;
    std::memcpy(&r, &inst, sizeof r);
    r.buffers = nullptr;
    return r;
}

// Interleaved frames of one of several signals.
std::vector<int16_t> signal(Rng &rng, int32_t frames, int kind) {
    std::vector<int16_t> v(2 * static_cast<std::size_t>(frames));
    int32_t phase = static_cast<int32_t>(rng.below(1000));
    for (int32_t i = 0; i < frames; ++i, phase += 37) {
        const int16_t tone = static_cast<int16_t>((phase % 2000) * 32 - 32000);
        switch (kind) {
            case 0:  // full-scale noise
                v[2 * i] = rng.i16();
                v[2 * i + 1] = rng.i16();
                break;
            case 1:  // a loud common source with some noise: the mix clips
                v[2 * i] = static_cast<int16_t>(tone / 2 + (rng.i16() >> 4));
                v[2 * i + 1] = static_cast<int16_t>(tone / 2 + (rng.i16() >> 4));
                break;
            case 2:  // full-scale identical channels
                v[2 * i] = v[2 * i + 1] = tone;
                break;
            case 3:  // quiet noise
                v[2 * i] = static_cast<int16_t>(rng.i16() >> 10);
                v[2 * i + 1] = static_cast<int16_t>(rng.i16() >> 10);
                break;
            default:  // silence
                break;
        }
    }
    return v;
}

TEST(FastFormsChain, OutputAndRecordEqualPortable) {
    Selection portable(AzTier::portable), fast(kAzTopTier);
    Rng rng(2026);
    const float zooms[] = {3.0f, 1.5f, 4.0f, 2.2f, 1.05f, 0.5f, 6.0f};
    for (int call = 0; call < 96; ++call) {
        if (call % 16 == 15) {
            const auto code = static_cast<int32_t>(rng.below(6));
            Orvalis_AudioZoom_SamplingRateConfig(portable.inst.get(), code);
            Orvalis_AudioZoom_SamplingRateConfig(fast.inst.get(), code);
        }
        if (call % 5 == 0) {
            const float zoom = zooms[rng.below(7)];
            Orvalis_AudioZoom_ZoomPosConfig(portable.inst.get(), zoom);
            Orvalis_AudioZoom_ZoomPosConfig(fast.inst.get(), zoom);
        }
        const auto frames = static_cast<int32_t>(1 + rng.below(rng.below(3) == 0 ? 2048 : 600));
        const auto in = signal(rng, frames, static_cast<int>(rng.below(5)));
        ASSERT_EQ(portable.exe(in), fast.exe(in)) << "call " << call;
        const AudioZoomInstance a = record_of(*portable.inst), b = record_of(*fast.inst);
        ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "call " << call;
        ASSERT_EQ(0, std::memcmp(portable.filters, fast.filters, sizeof portable.filters)) << "call " << call;
        // The words of the channel buffers this call wrote (the rest is
        // what the allocator left).
        const auto words = static_cast<std::size_t>(std::min(frames, 2048)) * sizeof(int32_t);
        for (auto ch : {&AzChannelBuffers::left, &AzChannelBuffers::right, &AzChannelBuffers::cntr}) {
            ASSERT_EQ(0, std::memcmp(portable.inst->buffers->*ch, fast.inst->buffers->*ch, words)) << "call " << call;
        }
    }
}

// AZ_PORTABLE=1 at load selects the portable kernels (the ctest entry
// PortableForms.GoldenAndChain runs with it); every tier up to the CPU's can
// be selected, a higher one is lowered to it, and each tier lays its forms
// over the tier below.
TEST(FastFormsSelection, EnvironmentAndTiers) {
    const char *env = std::getenv("AZ_PORTABLE");
    if (env != nullptr && std::strcmp(env, "1") == 0) {
        EXPECT_EQ(az_fast_forms().tier, AzTier::portable);
    } else {
        EXPECT_EQ(az_fast_forms().tier, az_cpu_tier());
    }
    const AzTier at_load = az_fast_forms().tier;
    EXPECT_EQ(az_select_tier(AzTier::portable), AzTier::portable);
    EXPECT_STREQ(az_fast_forms().isa, "portable");
    EXPECT_EQ(az_fast_forms().fft_forward, &az_fft_radix2_dit_sp);
    EXPECT_EQ(az_fast_forms().limiter, &az::limiter_portable);
    for (int t = 1; t <= static_cast<int>(az_cpu_tier()); ++t) {
        const AzTier tier = static_cast<AzTier>(t);
        EXPECT_EQ(az_select_tier(tier), tier);
        EXPECT_EQ(az_fast_forms().tier, tier);
        EXPECT_STRNE(az_fast_forms().isa, az_tier_forms(static_cast<AzTier>(t - 1)).isa);
    }
    EXPECT_LE(az_cpu_tier(), kAzTopTier);
    EXPECT_EQ(az_select_tier(kAzTopTier), az_cpu_tier());
    az_select_tier(at_load);
}

}  // namespace
