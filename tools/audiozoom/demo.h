// demo.h - the built-in demonstration: audiozoom demo [DIR].
#ifndef AUDIOZOOM_DEMO_H
#define AUDIOZOOM_DEMO_H

#include <string>

namespace audiozoom {

// Writes DIR/input.wav (a synthetic 6-second 48 kHz scene) and its zoomed
// versions DIR/zoom-Z.wav, then prints the measured level change of the
// centre and of the ambience per zoom position. Throws Failure.
void run_demo(const std::string &dir, bool quiet);

}  // namespace audiozoom

#endif  // AUDIOZOOM_DEMO_H
