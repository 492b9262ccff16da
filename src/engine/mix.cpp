// mix.cpp - block conditioning and zoom mix of one 256-sample block.
#include "engine/engine.h"
#include "engine/float_conv.h"
#include "fast_forms.h"
#include "fixed_point.h"

namespace az {

int32_t mix_sample(int32_t v, int32_t c, float ambient_gain, float centre_gain) {
    const float p = static_cast<float>(v) * ambient_gain;
    const float q = static_cast<float>(c) * centre_gain;
    const float s = p + q;
    const int32_t m = trunc_to_int32(s);
    // Saturate to the 16-bit range. (Keeping only the low 16 bits would turn
    // an overshoot of the high-passed centre at full zoom into a full-scale
    // sample of the opposite sign; the limiter that follows needs the
    // saturated value to bring the block down cleanly.)
    if (m > 32767) return 32767;
    if (m < -32768) return -32768;
    return m;
}

void mix_block(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
               float ambient_gain) {
    for (int32_t i = 0; i < n; ++i) {
        left[i] = mix_sample(left[i], cntr[i], ambient_gain, centre_gain);
        right[i] = mix_sample(right[i], cntr[i], ambient_gain, centre_gain);
    }
}

void condition_and_mix_block(AudioZoomInstance *inst, float centre_gain, float ambient_gain) {
    AzChannelBuffers *b = inst->buffers;
    int32_t *left = b->left;
    int32_t *right = b->right;
    int32_t *cntr = b->cntr;
    constexpr int32_t N = 256;

    // Samples at x * 8192 (one eighth of full scale) to 16-bit units.
    for (int32_t i = 0; i < N; ++i) {
        left[i] = asr32(left[i], 16);
        right[i] = asr32(right[i], 16);
        cntr[i] = asr32(cntr[i], 16);
    }
    int32_t *const channels[3] = {left, right, cntr};
    AzBiquadState *const states[3] = {&iir32str[0], &iir32str[7], &iir32str[14]};
    az_fast_forms().highpass3(channels, N, inst->hpf_coef, states);

    const AzFastForms &ff = az_fast_forms();
    ff.mix(left, right, cntr, N, centre_gain, ambient_gain);
    for (int32_t i = 0; i < N; ++i) {
        left[i] = shl32(left[i], 16);
        right[i] = shl32(right[i], 16);
    }

    ff.limiter(inst->cntr, inst->tables.hann_tab, left, right, N, 0);
    az_cmpns_headroom(inst);

    // Full-scale words to output samples.
    for (int32_t i = 0; i < N; ++i) {
        left[i] = asr32(left[i], 16);
        right[i] = asr32(right[i], 16);
    }
}

}  // namespace az
