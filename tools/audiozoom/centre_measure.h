// centre_measure.h - what a zoom did to a known centre: the centre of each
// output channel is its least-squares projection on a reference signal, the
// ambience the residual; and the chain's output high-pass as a
// double-precision model, which shapes the reference of a processed output.
// Used by the demo and by the library's zoom-effect test.
#ifndef AUDIOZOOM_CENTRE_MEASURE_H
#define AUDIOZOOM_CENTRE_MEASURE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiozoom {

// A biquad in the library's sign convention:
// y = b0 x + b1 x1 + b2 x2 + fb1 y1 + fb2 y2.
struct Biquad {
    double b0, b1, b2, fb1, fb2;
};

// The bilinear second-order Butterworth high-pass at `hz`.
Biquad butterworth_high_pass(double hz, int rate);

// x through the biquad from rest, in double precision.
std::vector<double> filtered(const std::vector<double> &x, const Biquad &c);

struct Levels {
    double centre, ambience;  // energies in sample units, summed over both channels
};

// Projects each channel of interleaved stereo on ref, the output lagging ref
// by `lag` frames, over output frames from `from` up to the end of either.
Levels project(const std::vector<int16_t> &stereo, const std::vector<double> &ref, std::size_t lag,
               std::size_t from);

}  // namespace audiozoom

#endif  // AUDIOZOOM_CENTRE_MEASURE_H
