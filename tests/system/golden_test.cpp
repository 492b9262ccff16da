// Golden output: a fixed stimulus through the whole chain on several rates,
// zoom schedules that cross 1.0, both host layers and call sizes from 1 to
// 2048 frames gives one digest, the same on every target. Any change of
// rounding (a fused multiply-add in the single-precision gains or mix,
// excess precision, a different shift) changes the digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

// FNV-1a, 64 bit, over the output samples as little-endian 16-bit words.
struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(int16_t v) {
        const uint16_t u = static_cast<uint16_t>(v);
        for (int b = 0; b < 2; ++b) {
            h ^= (u >> (8 * b)) & 0xFFu;
            h *= 0x100000001b3ull;
        }
    }
};

// Stimulus frame i of a scene: a centred chord, a drifting side tone, noise
// and, every 1.5 s, a full-scale burst that drives the limiter. Integer
// arithmetic only, so the stimulus itself is the same on every target.
std::vector<int16_t> stimulus(int frames, uint32_t seed) {
    std::vector<int16_t> s(2 * frames);
    aztest::Rng rng(seed);
    for (int i = 0; i < frames; ++i) {
        const int32_t noise_l = rng.i16() / 8, noise_r = rng.i16() / 8;
        const int32_t phase = i % 97;
        const int32_t tri = (phase < 48 ? phase : 96 - phase) * 200 - 4800;  // centred triangle
        const int32_t saw = ((i * 7) % 331) * 30 - 4950;                      // left-only saw
        const bool burst = (i % 72000) < 2400;
        int32_t l = tri + saw + noise_l, r = tri + noise_r;
        if (burst) {
            l = (i / 40) % 2 ? 32767 : -32768;
            r = (i / 40) % 2 ? 30000 : -30000;
        }
        s[2 * i] = static_cast<int16_t>(std::clamp(l, -32768, 32767));
        s[2 * i + 1] = static_cast<int16_t>(std::clamp(r, -32768, 32767));
    }
    return s;
}

const float kZoomSchedule[] = {2.0f, 0.5f, 1.05f, 1.0f, 3.3f, 4.0f, 1.7f, 4.6f, 0.99f, 2.75f, 1.2f};

struct GoldenRun {
    int32_t code;
    bool wrapper;
    float zoom_max;
};

TEST(Golden, WholeChainDigest) {
    const GoldenRun runs[] = {
        {0, true, 4.0f}, {1, false, 4.0f}, {2, true, 3.0f},
        {3, false, 2.0f}, {4, true, 6.0f}, {5, false, 4.0f},
    };
    Digest d;
    aztest::reset_filter_memories();
    aztest::Rng sizes(77);
    for (const GoldenRun &run : runs) {
        const int frames = 3 * 48000;
        const auto in = stimulus(frames, static_cast<uint32_t>(run.code) + 1u);
        std::vector<int16_t> out(in.size());
        AudioZoomInstance *inst = nullptr;
        if (run.wrapper) {
            ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(run.code, run.zoom_max), AZ_ZOOM_BELOW_ONE);
        } else {
            inst = Orvalis_AudioZoom_Init();
            ASSERT_NE(inst, nullptr);
            Orvalis_AudioZoom_SamplingRateConfig(inst, run.code);
        }
        int call = 0;
        for (int f = 0; f < frames; ++call) {
            const uint32_t pick = sizes.below(8);
            int n = pick == 0 ? 1 : pick == 1 ? 2048 : static_cast<int>(1 + sizes.below(pick < 5 ? 300 : 2048));
            n = std::min(n, frames - f);
            if (call % 7 == 0) {
                const float zoom = kZoomSchedule[(call / 7) % std::size(kZoomSchedule)];
                if (run.wrapper)
                    Tovelin_AudioZoom_wrapper_SetPar(zoom);
                else
                    Orvalis_AudioZoom_ZoomPosConfig(inst, zoom);
            }
            if (run.wrapper)
                Tovelin_AudioZoom_wrapper_Exe(out.data() + 2 * f, in.data() + 2 * f, 2 * n);
            else
                Orvalis_AudioZoom_Exe(inst, in.data() + 2 * f, out.data() + 2 * f, 2 * n);
            f += n;
        }
        for (int16_t v : out) d.add(v);
        if (run.wrapper)
            Tovelin_AudioZoom_wrapper_DeInit();
        else
            Orvalis_AudioZoom_DeInit(inst);
    }
    EXPECT_EQ(d.h, 0x72728ad1d5098589ull) << std::hex << "digest 0x" << d.h;
}

}  // namespace
