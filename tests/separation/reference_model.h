// reference_model.h - random test spectra and a double-precision model of
// the direct/ambient separation's band gains, written from their real-valued
// definition (not from the integer steps):
//   q = |X|^2 / ((|SL|^2 + |SR|^2)/2)^2  x  |<X>|^2 / (<|SL|^2> <|SR|^2>)
// with X = SL conj(SR) the band cross spectrum and <.> the average
// a = alpha a + beta x, updated before use; q is capped at 1.
#ifndef AZ_TESTS_SEPARATION_REFERENCE_MODEL_H
#define AZ_TESTS_SEPARATION_REFERENCE_MODEL_H

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "tovelin_audiozoom.h"

namespace aztest {

using cplx = std::complex<double>;

// Bins 0..256 of two channels per frame. Each band b has a fixed level A_b
// (log-uniform 2^10..2^22 per bin), right/left level ratio lambda_b
// (1/4..4), coherence c_b (0..1) and phase phi_b: left = A_b z, right =
// lambda_b A_b (c_b e^{j phi_b} z + sqrt(1 - c_b^2) n), z and n complex
// Gaussian noise, new each frame. Band sums stay far inside 32 bits.
class SpectrumSource {
public:
    SpectrumSource(const int32_t *edges, int32_t bands, uint32_t seed) : rng_(seed) {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        const double pi = std::acos(-1.0);
        bin_band_.assign(257, 0);
        for (int32_t b = 0; b < bands; ++b) {
            for (int32_t k = edges[b]; k < edges[b + 1]; ++k) bin_band_[k] = b;
            Band p;
            p.level = std::ldexp(1.0, 10) * std::pow(2.0, 12.0 * u(rng_));
            p.ratio = std::pow(2.0, 4.0 * u(rng_) - 2.0);
            p.coherence = u(rng_);
            p.phase = std::polar(1.0, 2.0 * pi * u(rng_));
            band_.push_back(p);
        }
    }
    void next(ComplexQ31 *left, ComplexQ31 *right) {
        std::normal_distribution<double> g(0.0, std::sqrt(0.5));
        for (int k = 0; k < 257; ++k) {
            const Band &p = band_[bin_band_[k]];
            const cplx z(g(rng_), g(rng_)), n(g(rng_), g(rng_));
            const cplx l = p.level * z;
            const cplx r = p.ratio * p.level * (p.coherence * p.phase * z + std::sqrt(1.0 - p.coherence * p.coherence) * n);
            left[k] = {to_i32(l.real()), to_i32(l.imag())};
            right[k] = {to_i32(r.real()), to_i32(r.imag())};
        }
    }

private:
    struct Band {
        double level, ratio, coherence;
        cplx phase;
    };
    static int32_t to_i32(double v) { return static_cast<int32_t>(std::lround(v)); }
    std::mt19937 rng_;
    std::vector<Band> band_;
    std::vector<int32_t> bin_band_;
};

// Per band and frame: the squared gain q (0..1) and the balance share
// (AR - AL) / (AL + AR) of the averaged powers.
struct RefBand {
    double q;
    double balance;
};

class ReferenceModel {
public:
    struct Avg {
        double pl = 0.0, pr = 0.0;
        cplx x;
    };

    explicit ReferenceModel(int32_t bands) : avg_(static_cast<std::size_t>(bands)) {}
    const Avg &avg(int32_t b) const { return avg_[static_cast<std::size_t>(b)]; }

    std::vector<RefBand> step(const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges) {
        const double alpha = 0x73333332 / 2147483648.0, beta = 0x0CCCCCCC / 2147483648.0;
        std::vector<RefBand> out;
        for (std::size_t b = 0; b < avg_.size(); ++b) {
            cplx sl, sr;
            for (int32_t k = edges[b]; k < edges[b + 1]; ++k) {
                sl += cplx(left[k].re, left[k].im);
                sr += cplx(right[k].re, right[k].im);
            }
            const double pl = std::norm(sl), pr = std::norm(sr);
            const cplx x = sl * std::conj(sr);
            Avg &a = avg_[b];
            a.pl = alpha * a.pl + beta * pl;
            a.pr = alpha * a.pr + beta * pr;
            a.x = alpha * a.x + beta * x;
            const double mean_pow = (pl + pr) / 2.0;
            const double similarity2 = mean_pow > 0.0 ? std::norm(x) / (mean_pow * mean_pow) : 0.0;
            const double coherence2 = a.pl * a.pr > 0.0 ? std::norm(a.x) / (a.pl * a.pr) : 0.0;
            const double sum = a.pl + a.pr;
            out.push_back({std::min(1.0, similarity2 * coherence2), sum > 0.0 ? (a.pr - a.pl) / sum : 0.0});
        }
        return out;
    }

private:
    std::vector<Avg> avg_;
};

// Bounds of the integer quotient q_int / 2^31 for a real q: the normalising
// shifts leave the larger operand of each ratio at 2^24 or more and the
// denominator of the quotient at 2^17 or more, so the truncations change q by
// less than 2^-16 relative plus 2^-16 absolute.
inline double quotient_low(double q) { return std::max(0.0, q * (1.0 - 0x1p-16) - 0x1p-16); }
inline double quotient_high(double q) { return std::min(1.0, q * (1.0 + 0x1p-16) + 0x1p-16); }

}  // namespace aztest

#endif  // AZ_TESTS_SEPARATION_REFERENCE_MODEL_H
