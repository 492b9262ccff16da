// spectral_util.h - helpers for the spectral tests: random frames and an
// independent double-precision DFT.
#ifndef AZ_TESTS_SPECTRAL_UTIL_H
#define AZ_TESTS_SPECTRAL_UTIL_H

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace aztest {

using Frame = std::vector<ComplexQ31>;

// n random elements, each component in [-2^bits, 2^bits).
inline Frame random_frame(int n, int bits, uint32_t seed) {
    Rng r(seed);
    Frame f(n);
    for (auto &c : f) {
        c.re = r.i32() >> (31 - bits);
        c.im = r.i32() >> (31 - bits);
    }
    return f;
}

// X[k] = sum x[m] e^(sign j 2 pi k m / n), in double precision.
inline std::vector<std::complex<double>> dft(const Frame &x, int sign) {
    const int n = static_cast<int>(x.size());
    const double pi = std::acos(-1.0);
    std::vector<std::complex<double>> phasor(n), out(n);
    for (int j = 0; j < n; ++j) phasor[j] = std::polar(1.0, sign * 2.0 * pi * j / n);
    for (int k = 0; k < n; ++k) {
        double re = 0.0, im = 0.0;
        for (int m = 0, j = 0; m < n; ++m, j = (j + k) % n) {
            re += x[m].re * phasor[j].real() - x[m].im * phasor[j].imag();
            im += x[m].re * phasor[j].imag() + x[m].im * phasor[j].real();
        }
        out[k] = {re, im};
    }
    return out;
}

// Largest component magnitude difference between a frame and a reference.
inline double max_error(const Frame &got, const std::vector<std::complex<double>> &want) {
    double e = 0.0;
    for (std::size_t k = 0; k < got.size(); ++k) {
        e = std::fmax(e, std::fabs(got[k].re - want[k].real()));
        e = std::fmax(e, std::fabs(got[k].im - want[k].imag()));
    }
    return e;
}

inline int reverse_bits(int i, int bits) {
    int r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

}  // namespace aztest

#endif  // AZ_TESTS_SPECTRAL_UTIL_H
