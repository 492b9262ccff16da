// runner.cpp - the processing loop shared by the file command and the demo.
#include "runner.h"

#include <algorithm>

namespace audiozoom {

ZoomRunner::ZoomRunner(tovelin::AudioZoom &az, const ZoomSchedule &schedule, bool align)
    : az_(az), schedule_(schedule),
      compensation_(align && schedule.processed() ? tovelin::AudioZoom::latency_frames : 0),
      to_drop_(compensation_) {
    pending_.reserve(2 * kCallFrames);
    result_.resize(2 * kCallFrames);
}

// Processes the pending frames as one call at the schedule's position for the
// call's first frame, and appends what is not dropped.
void ZoomRunner::call(std::vector<int16_t> &out) {
    const std::size_t frames = pending_.size() / 2;
    az_.set_zoom(schedule_.library_zoom(static_cast<double>(call_start_) / az_.rate_hz()));
    az_.process(pending_, std::span(result_).first(pending_.size()));
    const std::size_t drop = std::min(to_drop_, frames);
    to_drop_ -= drop;
    out.insert(out.end(), result_.begin() + static_cast<std::ptrdiff_t>(2 * drop),
               result_.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    call_start_ += frames;
    pending_.clear();
}

void ZoomRunner::feed(std::span<const int16_t> in, std::vector<int16_t> &out) {
    while (!in.empty()) {
        const std::size_t take = std::min(in.size(), 2 * kCallFrames - pending_.size());
        pending_.insert(pending_.end(), in.begin(), in.begin() + static_cast<std::ptrdiff_t>(take));
        in = in.subspan(take);
        if (pending_.size() == 2 * kCallFrames) call(out);
    }
}

void ZoomRunner::finish(std::vector<int16_t> &out) {
    // The silence continues the input's call grid, so it shares a call with
    // the input's last frames.
    const std::vector<int16_t> silence(2 * compensation_, 0);
    feed(silence, out);
    if (!pending_.empty()) call(out);
}

}  // namespace audiozoom
