// 4000-6000 Hz band-pass sets: the stored sections against the Butterworth
// band-pass magnitude in double precision, and the 16-bit cascade through
// Tavo_BQ_narrow_sh2sh (gain, rejection, no inner saturation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

const double kPi = std::acos(-1.0);

struct BpfCase {
    double fs;
    const AzBiquadCoef *set;
};

const BpfCase kCases[] = {{16000, fCoeff_BPF_16k}, {22050, fCoeff_BPF_22k}, {24000, fCoeff_BPF_24k},
                          {32000, fCoeff_BPF_32k}, {44100, fCoeff_BPF_44k}, {48000, fCoeff_BPF_48k}};

double cascade_magnitude(const AzBiquadCoef *set, double f, double fs) {
    const double s = 1.0 / 1073741824.0;
    const std::complex<double> zi = std::polar(1.0, -2.0 * kPi * f / fs);
    std::complex<double> h = 1.0;
    for (int k = 0; k < 6; ++k) {
        const AzBiquadCoef &c = set[k];
        h *= (c.b0 * s + c.b1 * s * zi + c.b2 * s * zi * zi) / (1.0 - c.fb1 * s * zi - c.fb2 * s * zi * zi);
    }
    return std::abs(h);
}

// 12th-order Butterworth band-pass, edges 4000 and 6000 Hz prewarped.
double butterworth_magnitude(double f, double fs) {
    const auto warp = [fs](double x) { return 2.0 * fs * std::tan(kPi * x / fs); };
    const double w = warp(f), w1 = warp(4000.0), w2 = warp(6000.0);
    const double nu = (w * w - w1 * w2) / (w * (w2 - w1));
    return 1.0 / std::sqrt(1.0 + std::pow(nu, 12));
}

TEST(BpfCoefficients, RealiseButterworthBandPass) {
    for (const auto &c : kCases) {
        for (double f = 100.0; f < c.fs / 2; f += 100.0)
            ASSERT_NEAR(cascade_magnitude(c.set, f, c.fs), butterworth_magnitude(f, c.fs), 1e-4) << c.fs << " " << f;
        EXPECT_NEAR(cascade_magnitude(c.set, 4000.0, c.fs), std::sqrt(0.5), 1e-4) << c.fs;
    }
}

// Runs a sine of amplitude amp through the six sections; returns the output
// RMS over the second half relative to the input RMS. Optionally records the
// largest inner-section output magnitude.
double cascade_gain(const AzBiquadCoef *set, double f, double fs, double amp, int32_t *inner_peak) {
    const int len = 38 * 256;
    std::vector<int32_t> x(len);
    for (int i = 0; i < len; ++i) x[i] = static_cast<int32_t>(std::lround(amp * std::sin(2.0 * kPi * f * i / fs)));
    const std::vector<int32_t> in = x;
    AzBiquadState st[6] = {};
    for (int k = 0; k < 6; ++k) {
        for (int pos = 0; pos < len; pos += 256) Tavo_BQ_narrow_sh2sh(x.data() + pos, 256, &set[k], &st[k]);
        if (inner_peak && k < 5)
            for (int32_t v : x) *inner_peak = std::max(*inner_peak, std::abs(v));
    }
    double e_in = 0, e_out = 0;
    for (int i = len / 2; i < len; ++i) e_in += double(in[i]) * in[i], e_out += double(x[i]) * x[i];
    return std::sqrt(e_out / e_in);
}

TEST(BpfCoefficients, SixteenBitCascadePassesBandRejectsOthers) {
    for (const auto &c : kCases) {
        int32_t inner = 0;
        EXPECT_NEAR(cascade_gain(c.set, 5000.0, c.fs, 16000.0, nullptr), 1.0, 0.01) << c.fs;
        cascade_gain(c.set, 5000.0, c.fs, 32767.0, &inner);
        EXPECT_LT(inner, 32767) << c.fs;
        EXPECT_LT(cascade_gain(c.set, 1000.0, c.fs, 32767.0, nullptr), 1e-3) << c.fs;
        if (c.fs > 20000.0) {
            EXPECT_LT(cascade_gain(c.set, 10000.0, c.fs, 32767.0, nullptr), 1e-3) << c.fs;
        }
    }
}

// Every inner section stays clear of saturation on full-scale noise.
TEST(BpfCoefficients, InnerSectionsDoNotSaturateOnFullScaleNoise) {
    aztest::Rng rng(0xB9F);
    for (const auto &c : kCases) {
        std::vector<int32_t> x(20000);
        for (auto &v : x) v = (rng.next() & 1) ? 32767 : -32768;
        AzBiquadState st[5] = {};
        for (int k = 0; k < 5; ++k) {
            Tavo_BQ_narrow_sh2sh(x.data(), static_cast<int32_t>(x.size()), &c.set[k], &st[k]);
            const int32_t peak = *std::max_element(x.begin(), x.end(), [](int32_t a, int32_t b) { return std::abs(a) < std::abs(b); });
            EXPECT_LT(std::abs(peak), 32767) << c.fs << " section " << k;
        }
    }
}

}  // namespace
