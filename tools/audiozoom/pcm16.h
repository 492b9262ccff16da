// pcm16.h - the one rule by which the tool (and the Python module) turns
// normalised samples (full scale 1.0, as libsndfile reads any file) into
// 16-bit PCM: x * 32768 rounded to the nearest integer, ties to even, then
// clipped to -32768..32767. 16-bit input comes back bit for bit.
#ifndef AUDIOZOOM_PCM16_H
#define AUDIOZOOM_PCM16_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace audiozoom {

// x must not be NaN (it has no 16-bit value; callers reject it first).
// *clipped is set when x lies beyond the 16-bit range.
inline std::int16_t pcm16_from_normalised(double x, bool *clipped = nullptr) {
    const double v = std::nearbyint(x * 32768.0);  // default rounding: ties to even
    const double c = std::clamp(v, -32768.0, 32767.0);
    if (clipped != nullptr) *clipped = c != v;
    return static_cast<std::int16_t>(c);
}

}  // namespace audiozoom

#endif  // AUDIOZOOM_PCM16_H
