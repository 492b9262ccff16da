// The whole chain with the fast forms against the chain with the portable
// kernels: after every call the output, every byte of the instance record
// (its buffer pointer aside), the channel buffers and the filter memories
// iir32str are identical. Rates, call sizes and zoom moves (through
// pass-through and back) as a host would make them; full-scale bursts drive
// the limiter and the saturations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fast_forms_util.h"
#include "tovelin_audiozoom.h"

namespace {

// Everything a call leaves behind that the forms may influence.
struct Snapshot {
    std::vector<int16_t> out;
    AudioZoomInstance record;
    std::vector<int32_t> channels;
    AzBiquadState filters[28];

    // Which parts differ ("" when none).
    std::string differences(const Snapshot &o) const {
        std::string d;
        if (out != o.out) d += " output";
        if (std::memcmp(&record, &o.record, sizeof record) != 0) d += " record";
        if (channels != o.channels) d += " channel buffers";
        if (std::memcmp(filters, o.filters, sizeof filters) != 0) d += " iir32str";
        return d;
    }
};

// A run of calls on a fresh instance at a rate code, from filters at rest.
std::vector<Snapshot> run(int32_t rate_code) {
    aztest::reset_filter_memories();
    aztest::InstancePtr inst = aztest::make_instance(rate_code, 6.0f);
    // The buffers are not cleared at creation; words beyond a call's length
    // keep whatever the allocation held.
    for (int32_t *p : {inst->buffers->left, inst->buffers->right, inst->buffers->cntr}) std::memset(p, 0, 2048 * 4);
    aztest::Rng r(static_cast<uint32_t>(rate_code) + 11);
    std::vector<Snapshot> snaps;
    static constexpr float kZooms[] = {2.5f, 6.0f, 1.3f, 0.5f, 4.0f, 9.0f};
    for (int call = 0; call < 60; ++call) {
        if (call % 10 == 0) Orvalis_AudioZoom_ZoomPosConfig(inst.get(), kZooms[call / 10]);
        const int frames = 1 + static_cast<int>(r.below(2048));
        std::vector<int16_t> in(2 * static_cast<std::size_t>(frames)), out(in.size());
        const bool burst = call % 7 == 3;
        for (auto &v : in) v = burst ? ((r.next() & 1u) ? 32767 : -32768) : static_cast<int16_t>(r.i16() / 3);
        Orvalis_AudioZoom_Exe(inst.get(), in.data(), out.data(), static_cast<int32_t>(in.size()));
        Snapshot s{out, {}, {}, {}};
        std::memcpy(&s.record, inst.get(), sizeof s.record);  // padding included
        s.record.buffers = nullptr;
        const AzChannelBuffers &b = *inst->buffers;
        s.channels.insert(s.channels.end(), b.left, b.left + 2048);
        s.channels.insert(s.channels.end(), b.right, b.right + 2048);
        s.channels.insert(s.channels.end(), b.cntr, b.cntr + 2048);
        s.channels.push_back(b.count);
        std::memcpy(s.filters, iir32str, sizeof iir32str);
        snaps.push_back(std::move(s));
    }
    return snaps;
}

using ChainFastForms = aztest::FastFormsTest;

TEST_F(ChainFastForms, OutputAndRecordsMatchPortableChain) {
    for (int32_t rate_code : {0, 1, 2, 5}) {
        az_select_portable_forms(true);
        const std::vector<Snapshot> portable = run(rate_code);
        az_select_portable_forms(false);
        const std::vector<Snapshot> fast_run = run(rate_code);
        ASSERT_EQ(portable.size(), fast_run.size());
        for (std::size_t c = 0; c < portable.size(); ++c)
            ASSERT_EQ(portable[c].differences(fast_run[c]), "") << "rate code " << rate_code << ", call " << c;
    }
}

// AZ_PORTABLE=1 at load selects the portable kernels; the selection can be
// switched both ways and back.
TEST(FastFormsSelection, EnvironmentAndSwitch) {
    const char *env = std::getenv("AZ_PORTABLE");
    const bool portable_at_load = std::strcmp(az_fast_forms().isa, "portable") == 0;
    if (env != nullptr && std::strcmp(env, "1") == 0) {
        EXPECT_TRUE(portable_at_load);
    }
    az_select_portable_forms(true);
    EXPECT_STREQ(az_fast_forms().isa, "portable");
    EXPECT_EQ(az_fast_forms().fft_forward, &az_fft_radix2_dit_sp);
    az_select_portable_forms(false);
    const bool fastest_is_portable = std::strcmp(az_fast_forms().isa, "portable") == 0;
    if (env == nullptr) {
        EXPECT_EQ(portable_at_load, fastest_is_portable);
    }
    az_select_portable_forms(portable_at_load);
}

}  // namespace
