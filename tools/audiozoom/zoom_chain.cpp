// zoom_chain.cpp - the runner between the rate converters.
#include "zoom_chain.h"

#include <algorithm>

namespace audiozoom {

// Pushes each block through down-converter, runner and up-converter to the sink; both converters
// exist or neither does. Call finish() once, after the last feed().
ZoomChain::ZoomChain(ZoomRunner &runner, AudioSink &out, int rate, int work_rate)
    : runner_(runner), out_(out) {
    if (work_rate != rate) down_.emplace(rate, work_rate), up_.emplace(work_rate, rate);
}

void ZoomChain::feed(std::span<const int16_t> in) {
    read_ += in.size() / 2;
    if (down_) {
        work_.clear();
        down_->convert(in, work_);
        in = work_;
    }
    result_.clear();
    runner_.feed(in, result_);
    emit();
}

void ZoomChain::finish() {
    // Drains front to back: the down-converter's tail must reach the runner before
    // runner_.finish(), and the up-converter is flushed after both.
    if (down_) {
        work_.clear();
        down_->flush(work_);
        result_.clear();
        runner_.feed(work_, result_);
        emit();
    }
    result_.clear();
    runner_.finish(result_);
    emit();
    if (up_) {
        back_.clear();
        up_->flush(back_);
        put(back_);
        if (written_ < read_) put(std::vector<int16_t>(2 * (read_ - written_), 0));
    }
}

void ZoomChain::emit() {
    if (!up_) return put(result_);
    back_.clear();
    up_->convert(result_, back_);
    put(back_);
}

void ZoomChain::put(std::span<const int16_t> s) {
    // written_ never passes read_, so the unsigned difference cannot wrap. With 100 frames read
    // and 98 written, a 5-frame block is cut to 2.
    const std::size_t frames = std::min(s.size() / 2, read_ - written_);
    out_.write(s.first(2 * frames));
    written_ += frames;
}

}  // namespace audiozoom
