// mix.cpp - the zoom mix of ambience and centre in single precision.
#include "engine/engine.h"
#include "engine/float_conv.h"
#include "fixed_point.h"
#include "kernels.h"

namespace az {

int32_t mix_sample(int32_t v, int32_t c, float ambient_gain, float centre_gain) {
    const float p = static_cast<float>(v) * ambient_gain;
    const float q = static_cast<float>(c) * centre_gain;
    const float s = p + q;
    // Saturated to the 16-bit range. (Keeping only the low 16 bits would turn
    // an overshoot of the high-passed centre at full zoom into a full-scale
    // sample of the opposite sign; the limiter that follows needs the
    // saturated value to bring the block down cleanly.)
    return sat16(trunc_to_int32(s));
}

// The mix of n samples, in place: left[i] = mix_sample(left[i], cntr[i]),
// right[i] likewise; cntr is not changed.
void mix_block_portable(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                        float ambient_gain) {
    for (int32_t i = 0; i < n; ++i) {
        left[i] = mix_sample(left[i], cntr[i], ambient_gain, centre_gain);
        right[i] = mix_sample(right[i], cntr[i], ambient_gain, centre_gain);
    }
}

// The same mix for inputs known to be 16-bit values (|x| <= 32768).
void mix_block16_portable(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                          float ambient_gain) {
    mix_block_portable(left, right, cntr, n, centre_gain, ambient_gain);
}

}  // namespace az
