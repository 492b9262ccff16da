// The zoom effect itself: a centred harmonic source plus independent noise
// in each channel. The centre-to-ambience ratio of the output must rise with
// the zoom position and gain at least 6 dB at full zoom over pass-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "audiozoom/centre_measure.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 4 * kRate;

struct Scene {
    std::vector<double> source;    // the centred source
    std::vector<int16_t> stereo;   // source + independent noise per channel
};

Scene make_scene() {
    Scene s;
    s.source.resize(kFrames);
    s.stereo.resize(2 * kFrames);
    aztest::Rng rng(2024);
    for (int i = 0; i < kFrames; ++i) {
        double v = 0.0;
        for (int h = 1; h <= 10; ++h)
            v += (6000.0 / h) * std::sin(2.0 * std::numbers::pi * 220.0 * h * i / kRate + 0.7 * h);
        s.source[i] = v;
        for (int ch = 0; ch < 2; ++ch) {
            const double noise = (static_cast<double>(rng.i32()) / 2147483648.0) * 4000.0;
            s.stereo[2 * i + ch] = static_cast<int16_t>(std::lround(v + noise));
        }
    }
    return s;
}

// Centre-to-ambience ratio in dB over both channels, from frame `from` on;
// the output lags the reference by `lag` frames.
double centre_to_ambience_db(const std::vector<int16_t> &out, const std::vector<double> &ref, int lag, int from) {
    const audiozoom::Levels l =
        audiozoom::project(out, ref, static_cast<std::size_t>(lag), static_cast<std::size_t>(from));
    return 10.0 * std::log10(l.centre / l.ambience);
}

TEST(ZoomEffect, CentreToAmbienceRisesWithZoom) {
    const Scene scene = make_scene();
    // The source as the chain's 100 Hz high-pass shapes it (its Q30
    // coefficients in double precision).
    const AzBiquadCoef &c = fCoeff_HPF_48k;
    const double q30 = 1073741824.0;
    const auto ref = audiozoom::filtered(scene.source, {c.b0 / q30, c.b1 / q30, c.b2 / q30, c.fb1 / q30, c.fb2 / q30});
    const int from = kRate;  // after a second of settling

    std::vector<int16_t> out(scene.stereo.size());
    auto process = [&](float zoom) {
        aztest::reset_filter_memories();
        EXPECT_EQ(Tovelin_AudioZoom_wrapper_Init(0, 4.0f), AZ_ZOOM_BELOW_ONE);
        Tovelin_AudioZoom_wrapper_SetPar(zoom);
        for (int f = 0; f < kFrames; f += 1000)
            Tovelin_AudioZoom_wrapper_Exe(out.data() + 2 * f, scene.stereo.data() + 2 * f,
                                          2 * std::min(1000, kFrames - f));
        Tovelin_AudioZoom_wrapper_DeInit();
    };

    process(1.0f);
    ASSERT_EQ(out, scene.stereo);
    const double base = centre_to_ambience_db(out, scene.source, 0, from);

    double previous = base;
    std::printf("zoom  centre/ambience (dB)  change (dB)\n");
    std::printf("1.00  %8.2f  %8.2f\n", base, 0.0);
    for (float zoom : {1.05f, 1.5f, 2.0f, 3.0f, 4.0f}) {
        process(zoom);
        const double car = centre_to_ambience_db(out, ref, 768, from);
        std::printf("%.2f  %8.2f  %8.2f\n", static_cast<double>(zoom), car, car - base);
        EXPECT_GT(car, previous) << zoom;
        previous = car;
    }
    EXPECT_GE(previous - base, 6.0);
}

}  // namespace
