// aligned_stream.cpp - dropping the latency at the start, draining it at the end.
#include "aligned_stream.h"

#include <algorithm>

namespace audiozoom_gst {

void AlignedStream::set_zoom(float host_zoom) noexcept {
    // clamp_zoom keeps the value inside the policy, so set_zoom cannot throw.
    az_.set_zoom(tovelin::clamp_zoom(host_zoom, az_.zoom_max()));
}

Kept AlignedStream::keep(std::size_t frames) noexcept {
    Kept k;
    k.first = std::min(to_drop_, frames);
    k.count = frames - k.first;
    k.index = frames_out_;
    to_drop_ -= k.first;
    frames_out_ += k.count;
    return k;
}

Kept AlignedStream::process(int16_t *frames_data, std::size_t frames) noexcept {
    az_.process_frames(frames_data, frames_data, frames);
    frames_in_ += frames;
    return keep(frames);
}

Kept AlignedStream::drain(std::span<int16_t> out) {
    az_.drain(out);
    return keep(latency_frames);
}

void AlignedStream::restart() noexcept {
    az_.reset();
    frames_in_ = 0;
    frames_out_ = 0;
    to_drop_ = latency_frames;
}

}  // namespace audiozoom_gst
