// Instances with their own working state (tovelin_audiozoom_multi.h): any
// number of them, interleaved call by call in one thread or each in its own
// thread, give exactly what a lone instance of the instance layer gives on
// the process-wide state from load: output, instance record and high-pass
// memories.
// They never touch the process-wide iir32str. Creation failures leak nothing.
#include "tovelin_audiozoom_multi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "alloc_fault.h"
#include "checked_call/checked_call.h"
#include "engine/engine.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

// One stream: rate code, zoom_max, the positions and call lengths (frames)
// used call by call, cyclically. Positions up to 1.0 pass through, so a
// stream that pauses and resumes replays what its pipeline held.
struct Case {
    int32_t code;
    float zoom_max;
    std::vector<float> zooms;
    std::vector<int32_t> frames;
    uint32_t seed;
};

const std::vector<Case> &cases() {
    static const std::vector<Case> c = {
        {0, 4.0f, {2.0f}, {256}, 1},
        {1, 4.0f, {3.5f, 1.2f}, {100, 1000}, 2},
        {5, 2.0f, {1.5f, 0.5f, 1.9f}, {2048, 7, 300}, 3},
        {4, 8.0f, {6.0f}, {333}, 4},
        {2, 4.0f, {1.05f, 4.0f}, {5000, 1}, 5},  // calls above 2048 frames
        {3, 1.2f, {1.2f, NAN}, {255, 257}, 6},  // NaN: processed with the centre stage off
        {0, 4.0f, {2.0f}, {256}, 1},            // the first stream again, in a second instance
    };
    return c;
}

constexpr std::size_t kFrames = 12000;

// What one stream leaves: the output, the instance record from sample_rate
// on (everything but the buffer pointer) and the three high-pass sections.
struct Result {
    std::vector<int16_t> out;
    std::vector<unsigned char> record;
    std::vector<AzBiquadState> highpass;
};

std::vector<unsigned char> record_bytes(const AudioZoomInstance *inst) {
    const auto *p = reinterpret_cast<const unsigned char *>(inst);
    return std::vector<unsigned char>(p + offsetof(AudioZoomInstance, sample_rate), p + sizeof(AudioZoomInstance));
}

// A stream on an instance of tovelin_audiozoom_multi.h, one call per step.
struct Own {
    const Case &c;
    std::vector<int16_t> in = aztest::stereo_noise(kFrames, c.seed);
    std::vector<int16_t> out = std::vector<int16_t>(in.size());
    TovelinAudioZoom *az = tovelin_audiozoom_create();
    std::size_t at = 0, call = 0;

    explicit Own(const Case &cs) : c(cs) {
        tovelin_audiozoom_record(az)->zoom_max = c.zoom_max;
        EXPECT_EQ(tovelin_audiozoom_rate_config(az, c.code), AZ_OK);
    }
    ~Own() { tovelin_audiozoom_destroy(az); }
    Own(const Own &) = delete;
    Own &operator=(const Own &) = delete;

    bool done() const { return at == kFrames; }
    void step() {
        const std::size_t n = std::min<std::size_t>(c.frames[call % c.frames.size()], kFrames - at);
        tovelin_audiozoom_zoom_config(az, c.zooms[call % c.zooms.size()]);
        tovelin_audiozoom_exe(az, in.data() + 2 * at, out.data() + 2 * at, static_cast<int32_t>(2 * n));
        at += n;
        ++call;
    }
    Result result() {
        const AzBiquadState *hp = tovelin_audiozoom_highpass(az);
        return {out, record_bytes(tovelin_audiozoom_record(az)), {hp, hp + TOVELIN_AUDIOZOOM_HIGHPASS_SECTIONS}};
    }
};

// The process-wide working state as at load. Besides the high-pass
// memories, the block buffers matter too: a NaN position skips the centre
// stage, so the centre channel is whatever the centre buffer last held.
void reset_process_state() {
    aztest::reset_filter_memories();
    const az::WorkContext &ctx = az::process_context;
    for (int32_t *buf : {ctx.block_left, ctx.block_right, ctx.block_cntr})
        std::memset(buf, 0, az::kBlockBufWords * sizeof(int32_t));
    std::memset(ctx.cntr_block, 0, az::kBlock * sizeof(int32_t));
}

// Call number `call` of stream c on an instance of the instance layer, at
// frame `at`; returns the frame after it.
std::size_t shared_step(AudioZoomInstance *inst, const Case &c, const std::vector<int16_t> &in,
                        std::vector<int16_t> &out, std::size_t at, std::size_t call) {
    const std::size_t n = std::min<std::size_t>(c.frames[call % c.frames.size()], kFrames - at);
    Orvalis_AudioZoom_ZoomPosConfig(inst, c.zooms[call % c.zooms.size()]);
    Orvalis_AudioZoom_Exe(inst, in.data() + 2 * at, out.data() + 2 * at, static_cast<int32_t>(2 * n));
    return at + n;
}

// The same stream alone on the instance layer, the process-wide state
// starting from rest.
Result lone_run(const Case &c) {
    reset_process_state();
    aztest::InstancePtr inst = aztest::make_instance(c.code, c.zoom_max);
    const std::vector<int16_t> in = aztest::stereo_noise(kFrames, c.seed);
    std::vector<int16_t> out(in.size());
    for (std::size_t at = 0, call = 0; at < kFrames; ++call) at = shared_step(inst.get(), c, in, out, at, call);
    Result r{out, record_bytes(inst.get()), {iir32str[0], iir32str[7], iir32str[14]}};
    reset_process_state();
    return r;
}

std::vector<Result> lone_runs() {
    std::vector<Result> r;
    for (const Case &c : cases()) r.push_back(lone_run(c));
    return r;
}

void expect_equal(const Result &got, const Result &want, std::size_t k) {
    EXPECT_EQ(got.out, want.out) << "stream " << k;
    EXPECT_EQ(got.record, want.record) << "stream " << k;
    EXPECT_EQ(got.highpass, want.highpass) << "stream " << k;
}

void expect_process_state_at_rest() {
    const std::vector<unsigned char> rest(sizeof iir32str, 0);
    const auto *p = reinterpret_cast<const unsigned char *>(iir32str);
    EXPECT_EQ(std::vector<unsigned char>(p, p + sizeof iir32str), rest) << "iir32str was written";
}

TEST(MultiInstance, InterleavedInOneThreadEachAsALoneInstance) {
    const std::vector<Result> want = lone_runs();
    std::vector<std::unique_ptr<Own>> streams;
    for (const Case &c : cases()) streams.push_back(std::make_unique<Own>(c));
    for (bool busy = true; busy;) {
        busy = false;
        for (auto &s : streams) {
            if (s->done()) continue;
            s->step();
            busy = true;
        }
    }
    for (std::size_t k = 0; k < streams.size(); ++k) expect_equal(streams[k]->result(), want[k], k);
    expect_process_state_at_rest();
}

// Each stream in its own thread, all at once.
TEST(MultiInstance, ConcurrentInThreadsEachAsALoneInstance) {
    if (aztest::kCheckedAsmEntries) GTEST_SKIP() << "checked calls keep their state in globals: az_concurrency_tests";
    const std::vector<Result> want = lone_runs();
    std::vector<std::unique_ptr<Own>> streams;
    for (const Case &c : cases()) streams.push_back(std::make_unique<Own>(c));
    std::vector<std::thread> threads;
    for (auto &s : streams) {
        threads.emplace_back([&own = *s] {
            while (!own.done()) own.step();
        });
    }
    for (std::thread &t : threads) t.join();
    for (std::size_t k = 0; k < streams.size(); ++k) expect_equal(streams[k]->result(), want[k], k);
    expect_process_state_at_rest();
}

// A process-wide instance running beside own instances neither disturbs
// them nor is disturbed.
TEST(MultiInstance, SharedLayerBesideOwnInstances) {
    const Case &c = cases()[1];
    const Result want = lone_run(c);
    Own own(c), other(cases()[2]);
    aztest::InstancePtr shared = aztest::make_instance(c.code, c.zoom_max);
    const std::vector<int16_t> in = aztest::stereo_noise(kFrames, c.seed);
    std::vector<int16_t> out(in.size());
    for (std::size_t at = 0, call = 0; at < kFrames; ++call) {
        at = shared_step(shared.get(), c, in, out, at, call);
        own.step();
        if (!other.done()) other.step();
    }
    EXPECT_EQ(out, want.out);
    EXPECT_EQ(own.result().out, want.out);
}

TEST(MultiInstance, StatusCodesAsTheInstanceLayer) {
    int16_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8}, out[8] = {};
    EXPECT_EQ(tovelin_audiozoom_exe(nullptr, in, out, 8), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(tovelin_audiozoom_rate_config(nullptr, 0), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(tovelin_audiozoom_zoom_config(nullptr, 2.0f), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(tovelin_audiozoom_record(nullptr), nullptr);
    EXPECT_EQ(tovelin_audiozoom_highpass(nullptr), nullptr);
    tovelin_audiozoom_destroy(nullptr);  // no-op

    TovelinAudioZoom *az = tovelin_audiozoom_create();
    ASSERT_NE(az, nullptr);
    EXPECT_EQ(tovelin_audiozoom_zoom_config(az, 2.0f), AZ_OK);
    EXPECT_EQ(tovelin_audiozoom_exe(az, in, out, 8), AZ_ERR_NOT_CONFIGURED);
    EXPECT_EQ(tovelin_audiozoom_exe(az, in, nullptr, 8), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(tovelin_audiozoom_zoom_config(az, 0.5f), AZ_ZOOM_BELOW_ONE);
    EXPECT_EQ(tovelin_audiozoom_exe(az, in, out, 8), AZ_OK);  // passes through, configured or not
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], in[i]);
    for (int k = 0; k < TOVELIN_AUDIOZOOM_HIGHPASS_SECTIONS; ++k)
        EXPECT_EQ(tovelin_audiozoom_highpass(az)[k], AzBiquadState{}) << k;
    tovelin_audiozoom_destroy(az);
}

// The instance layer's five allocations and the working state's one: a
// failure at any of them returns null without a leak (the sanitizer build's
// leak check sees one).
TEST(MultiInstance, AllocationFailureAtEachStep) {
    for (int k = 0; k < 6; ++k) {
        aztest::MallocFailure fail(k);
        EXPECT_EQ(tovelin_audiozoom_create(), nullptr) << k;
    }
    aztest::MallocFailure none(6);
    TovelinAudioZoom *az = tovelin_audiozoom_create();
    EXPECT_NE(az, nullptr);
    EXPECT_EQ(aztest::g_malloc_calls, 6);
    tovelin_audiozoom_destroy(az);
}

}  // namespace
