// demo_scene.h - the demo's synthetic stereo scene.
#ifndef AUDIOZOOM_DEMO_SCENE_H
#define AUDIOZOOM_DEMO_SCENE_H

#include <cstdint>
#include <vector>

namespace audiozoom {

struct Scene {
    int rate;
    std::vector<double> centre;  // the centred source, full scale 1.0
    std::vector<int16_t> stereo; // interleaved: centre + independent ambience per channel
};

// A voice-like centred source (gliding fundamental of 160 to 240 Hz,
// harmonics under moving formants, syllables at 4 per second), identical in
// both channels, plus seeded, lowpassed noise independent in each channel.
Scene make_scene(int rate, double seconds);

}  // namespace audiozoom

#endif  // AUDIOZOOM_DEMO_SCENE_H
