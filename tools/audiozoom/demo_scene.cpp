// demo_scene.cpp - synthesis of the demo scene (double precision, seeded).
#include "demo_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "pcm16.h"

namespace audiozoom {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kCentrePeak = 0.2;     // x4 at full zoom stays below full scale
constexpr double kAmbienceRms = 0.025;  // about -32 dBFS per channel
constexpr double kTopHarmonicHz = 5000.0;

// Spectral envelope of three resonances at F1, F2, F3 (Hz) and a floor.
double formant_gain(double f, double f1, double f2) {
    auto peak = [f](double fc, double bw) {
        const double d = (f - fc) / bw;
        return 1.0 / (1.0 + d * d);
    };
    return peak(f1, 110.0) + 0.6 * peak(f2, 160.0) + 0.3 * peak(2600.0, 220.0) + 0.03;
}

std::vector<double> voice(int rate, std::size_t frames) {
    std::vector<double> v(frames);
    std::vector<double> phase(static_cast<std::size_t>(kTopHarmonicHz / 150.0) + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f0 =
            200.0 + 30.0 * std::sin(kTwoPi * 0.25 * t) + 10.0 * std::sin(kTwoPi * 1.3 * t);
        // The vowel changes from syllable to syllable: the formants move.
        const double vowel = 0.5 + 0.5 * std::sin(kTwoPi * 2.0 * t);
        const double f1 = 450.0 + 300.0 * vowel, f2 = 1900.0 - 800.0 * vowel;
        const double syllable = std::pow(std::sin(std::numbers::pi * 4.0 * t), 2.0);
        double sum = 0.0;
        for (std::size_t k = 1; k < phase.size() && k * f0 < kTopHarmonicHz; ++k) {
            phase[k] += kTwoPi * static_cast<double>(k) * f0 / rate;
            const double f = static_cast<double>(k) * f0;
            // The taper lets a harmonic crossing the top fade instead of click.
            sum += formant_gain(f, f1, f2) * (1.0 - f / kTopHarmonicHz) * std::sin(phase[k]);
        }
        v[i] = syllable * sum;
    }
    double peak = 0.0;
    for (double x : v) peak = std::max(peak, std::abs(x));
    for (double &x : v) x *= kCentrePeak / peak;
    return v;
}

// Gaussian noise through a one-pole lowpass at 3 kHz, scaled to kAmbienceRms.
std::vector<double> ambience(int rate, std::size_t frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double a = std::exp(-kTwoPi * 3000.0 / rate);
    std::vector<double> n(frames);
    double y = 0.0, energy = 0.0;
    for (double &x : n) {
        y = (1.0 - a) * gauss(rng) + a * y;
        x = y;
        energy += y * y;
    }
    const double scale = kAmbienceRms / std::sqrt(energy / static_cast<double>(frames));
    for (double &x : n) x *= scale;
    return n;
}

}  // namespace

Scene make_scene(int rate, double seconds) {
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    Scene s{rate, voice(rate, frames), std::vector<int16_t>(2 * frames)};
    const std::vector<double> left = ambience(rate, frames, 1001);
    const std::vector<double> right = ambience(rate, frames, 2002);
    for (std::size_t i = 0; i < frames; ++i) {
        s.stereo[2 * i] = pcm16_from_normalised(s.centre[i] + left[i]);
        s.stereo[2 * i + 1] = pcm16_from_normalised(s.centre[i] + right[i]);
    }
    return s;
}

}  // namespace audiozoom
