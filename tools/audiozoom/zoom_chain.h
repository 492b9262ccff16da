// zoom_chain.h - from IN's frames to OUT's: the library's runner, between
// two rate converters when IN's rate is not one the library runs at.
#ifndef AUDIOZOOM_ZOOM_CHAIN_H
#define AUDIOZOOM_ZOOM_CHAIN_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio_io.h"
#include "rate_converter.h"
#include "runner.h"

namespace audiozoom {

// Interleaved stereo in, the runner's result out to the sink: OUT gets
// exactly as many frames as IN gave (the converters' rounding of the length
// is cut off or filled with silence at the end).
class ZoomChain {
public:
    // rate: IN's; work_rate: the library's (equal, or the nearest supported).
    ZoomChain(ZoomRunner &runner, AudioSink &out, int rate, int work_rate);

    void feed(std::span<const int16_t> in);
    // End of input: flushes the converters and the runner.
    void finish();

private:
    void emit();                         // result_ through the up-converter
    void put(std::span<const int16_t> s);  // to OUT, at most up to IN's length

    ZoomRunner &runner_;
    AudioSink &out_;
    std::optional<RateConverter> down_, up_;
    std::vector<int16_t> work_, result_, back_;
    std::size_t read_ = 0, written_ = 0;  // frames
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_ZOOM_CHAIN_H
