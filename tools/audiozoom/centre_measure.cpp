// centre_measure.cpp - centre/ambience projection and the high-pass model.
#include "centre_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiozoom {

Biquad butterworth_high_pass(double hz, int rate) {
    // Bilinear design with Q = 1/sqrt(2), hence alpha = sin(w0) / sqrt(2).
    const double w0 = 2.0 * std::numbers::pi * hz / rate;
    const double alpha = std::sin(w0) / std::sqrt(2.0), a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w0)) / (2.0 * a0);
    const double a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
    // The feedback terms are negated because Biquad adds them. The feed-forward terms sum to zero,
    // so a constant input settles to silence.
    return {b0, -2.0 * b0, b0, -a1, -a2};
}

std::vector<double> filtered(const std::vector<double> &x, const Biquad &c) {
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = c.b0 * x[i] + c.b1 * x1 + c.b2 * x2 + c.fb1 * y1 + c.fb2 * y2;
        // The older value is moved first; the other order would lose it.
        x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
    }
    return y;
}

// from must be at least lag, since k - lag is unsigned, and ref must not be silent over the range,
// since its energy rr is the divisor.
Levels project(const std::vector<int16_t> &stereo, const std::vector<double> &ref, std::size_t lag,
               std::size_t from) {
    Levels l{0.0, 0.0};
    const std::size_t frames = std::min(stereo.size() / 2, ref.size() + lag);
    for (std::size_t ch = 0; ch < 2; ++ch) {
        double sr = 0.0, rr = 0.0;
        for (std::size_t k = from; k < frames; ++k) {
            sr += stereo[2 * k + ch] * ref[k - lag];
            rr += ref[k - lag] * ref[k - lag];
        }
        // The gain that leaves the least residual energy, found separately for each channel.
        const double g = sr / rr;
        for (std::size_t k = from; k < frames; ++k) {
            const double part = g * ref[k - lag], rest = stereo[2 * k + ch] - part;
            l.centre += part * part;
            l.ambience += rest * rest;
        }
    }
    return l;
}

}  // namespace audiozoom
