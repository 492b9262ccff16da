// gains.cpp - zoom gains. Every step is one IEEE-754 single-precision
// operation in the order written (the build forbids contraction), so the
// gains are bit-identical on every target.
#include "engine/engine.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr float k1_1 = 1.1f;  // 0x3F8CCCCD
constexpr float k2_9 = 2.9f;  // 0x4039999A
constexpr float k4_4 = 4.4f;  // 0x408CCCCD

}  // namespace

namespace az {

// (2.9 b + 1.1 a - 4.4) / (a - 1.1): 1.1 at zoom 1.1, 4.0 at zoom a.
float centre_gain(float zoom_max, float zoom) {
    const float t1 = zoom_max - k1_1;
    const float t2 = k2_9 / t1;
    const float t3 = t2 * zoom;
    const float t4 = zoom_max * k1_1;
    const float t5 = k4_4 - t4;
    const float t6 = k1_1 - zoom_max;
    const float t7 = t5 / t6;
    return t3 + t7;
}

// (a - b) / (a - 1.1): 1.0 at zoom 1.1, 0.0 at zoom a.
float ambient_gain(float zoom_max, float zoom) {
    const float t1 = zoom_max - k1_1;
    const float t2 = -1.0f / t1;
    const float t3 = t2 * zoom;
    const float t5 = 0.0f - zoom_max;
    const float t6 = k1_1 - zoom_max;
    const float t7 = t5 / t6;
    return t3 + t7;
}

}  // namespace az

extern "C" {

float getCenterGain(float zoom_max, float zoom) { return az::centre_gain(zoom_max, zoom); }
float getAmbientGain(float zoom_max, float zoom) { return az::ambient_gain(zoom_max, zoom); }

}  // extern "C"
