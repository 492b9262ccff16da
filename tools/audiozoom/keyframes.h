// keyframes.h - the zoom position over time: one constant position or
// keyframes TIME:ZOOM,... (seconds), linear between them.
#ifndef AUDIOZOOM_KEYFRAMES_H
#define AUDIOZOOM_KEYFRAMES_H

#include <string>
#include <string_view>
#include <vector>

namespace audiozoom {

struct Keyframe {
    double time_s;
    double zoom;
};

class ZoomSchedule {
public:
    // Parses "Z" (a constant position) or "T:Z,T:Z,..." with times in seconds,
    // non-negative and strictly increasing, and positions from 0 up to
    // zoom_max. Throws UsageError naming the offending item.
    static ZoomSchedule parse(std::string_view text, double zoom_max);

    // The position at time t: linear between keyframes, held constant before
    // the first and after the last.
    double at(double t) const;

    // True if the library processes the stream (some position above 1.0);
    // false if every position passes the audio through.
    bool processed() const { return max_zoom_ > 1.0; }

    // The position for a call starting at time t, in single precision. The
    // C++ wrapper maps it as the front-end policy says: a processed stream
    // keeps one latency and sends positions below 1.1 as 1.1.
    float library_zoom(double t) const;

    bool constant() const { return keys_.size() == 1; }
    const std::vector<Keyframe> &keyframes() const { return keys_; }

    // "2" or "0s:1 -> 5s:3 (linear)".
    std::string describe() const;

private:
    std::vector<Keyframe> keys_;
    double max_zoom_ = 0.0;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_KEYFRAMES_H
