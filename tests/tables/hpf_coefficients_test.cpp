// 100 Hz high-pass sets: regenerated from their rule in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "tovelin_audiozoom.h"

namespace {

// Rebuilds each second-order high-pass from its sampling rate and demands exact equality with the
// stored integers, then evaluates the stored set on the unit circle. The two checks are
// independent: the first pins the rounding, the second the resulting curve.
struct HpfCase {
    double fs;
    const AzBiquadCoef *set;
};

double response_db(const AzBiquadCoef &c, double f, double fs) {
    const double s = 1.0 / 1073741824.0;
    const std::complex<double> zi = std::polar(1.0, -2.0 * std::acos(-1.0) * f / fs);
    const auto num = c.b0 * s + c.b1 * s * zi + c.b2 * s * zi * zi;
    // The feedback terms are stored with the sign that adds them to the output, so they are
    // subtracted here.
    const auto den = 1.0 - c.fb1 * s * zi - c.fb2 * s * zi * zi;
    return 20.0 * std::log10(std::abs(num / den));
}

TEST(HpfCoefficients, MatchRuleAtEveryRate) {
    const HpfCase cases[] = {{8000, &fCoeff_HPF_8k},   {16000, &fCoeff_HPF_16k}, {22050, &fCoeff_HPF_22k},
                             {24000, &fCoeff_HPF_24k}, {32000, &fCoeff_HPF_32k}, {44100, &fCoeff_HPF_44k},
                             {48000, &fCoeff_HPF_48k}};
    for (const auto &c : cases) {
        const double w0 = 2.0 * std::acos(-1.0) * 100.0 / c.fs;
        const double alpha = std::sin(w0) / (2.0 / std::sqrt(2.0));
        const double a0 = 1.0 + alpha, cw = std::cos(w0);
        // Q30 in 32 bits reaches just under 2, enough for b1 and fb1, whose magnitudes stay below
        // 2.
        const auto q30 = [](double v) { return static_cast<int32_t>(std::llround(v * 1073741824.0)); };
        EXPECT_EQ(c.set->b0, q30((1.0 + cw) / (2.0 * a0))) << c.fs;
        EXPECT_EQ(c.set->b1, q30(-(1.0 + cw) / a0)) << c.fs;
        EXPECT_EQ(c.set->b2, q30((1.0 + cw) / (2.0 * a0))) << c.fs;
        EXPECT_EQ(c.set->fb1, q30(2.0 * cw / a0)) << c.fs;
        EXPECT_EQ(c.set->fb2, q30(-(1.0 - alpha) / a0)) << c.fs;
        if (c.fs < 16000) continue;
        EXPECT_NEAR(response_db(*c.set, 100.0, c.fs), -3.01, 0.01) << c.fs;
        // An octave below the corner: 10 * log10(1 + 2^4) = 12.3 dB down.
        EXPECT_NEAR(response_db(*c.set, 50.0, c.fs), -12.3, 0.05) << c.fs;
        EXPECT_NEAR(response_db(*c.set, c.fs / 4, c.fs), 0.0, 0.01) << c.fs;
    }
}

}  // namespace
