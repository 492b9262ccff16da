// lv2_test_util.h - the input scene and the library's own output that the
// plug-in's tests compare with.
#ifndef AZ_TESTS_LV2_TEST_UTIL_H
#define AZ_TESTS_LV2_TEST_UTIL_H

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "amount.h"
#include "test_util.h"
#include "tovelin_audiozoom.hpp"

namespace azlv2 {

// Interleaved stereo: a tone common to both channels (the centre) plus
// seeded noise in each (the ambience, peak 32768 >> noise_shift).
inline std::vector<int16_t> scene(std::size_t frames, int rate, uint32_t seed,
                                  double tone_hz = 440.0, double tone_amp = 6000.0,
                                  int noise_shift = 3) {
    aztest::Rng rng(seed);
    std::vector<int16_t> v;
    v.reserve(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double tone = tone_amp * std::sin(2.0 * std::numbers::pi * tone_hz *
                                                static_cast<double>(i) / rate);
        for (int ch = 0; ch < 2; ++ch)
            v.push_back(static_cast<int16_t>(std::lround(tone) + (rng.i16() >> noise_shift)));
    }
    return v;
}

// The library's output for `in` through the front-end policy at a constant
// position: the delayed stream, as long as the input (no drain).
inline std::vector<int16_t> library_output(const std::vector<int16_t> &in, int rate,
                                           float zoom_max, float zoom) {
    tovelin::AudioZoom az(rate, zoom_max);
    az.set_zoom(zoom);
    std::vector<int16_t> out(in.size());
    az.process(in, out);
    return out;
}

}  // namespace azlv2

#endif
