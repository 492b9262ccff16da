// rate_converter.h - interleaved stereo 16-bit audio from one rate to
// another, through libswresample, for inputs at rates the library does not
// run at.
#ifndef AUDIOZOOM_RATE_CONVERTER_H
#define AUDIOZOOM_RATE_CONVERTER_H

#include <cstdint>
#include <span>
#include <vector>

#include "media.h"

namespace audiozoom {

// The supported rate nearest to rate (the higher one on a tie).
int nearest_supported_rate(int rate);

class RateConverter {
public:
    // Throws Failure.
    RateConverter(int from_hz, int to_hz);

    // Appends the converted frames that become available.
    void convert(std::span<const std::int16_t> in, std::vector<std::int16_t> &out);
    // End of input: appends what the filter still holds.
    void flush(std::vector<std::int16_t> &out);

private:
    void run(const std::int16_t *in, int frames, std::vector<std::int16_t> &out);

    Resampler swr_;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_RATE_CONVERTER_H
