// progress.cpp - the progress bar, redrawn when the percentage changes.
#include "progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace audiozoom {

namespace {
// Draws a percentage bar on standard error, rewriting one line through carriage returns until the
// destructor blanks it.
constexpr int kWidth = 40;
}

Progress::Progress(bool enabled, std::int64_t total_frames)
    : shown_(enabled && total_frames > 0 && isatty(STDERR_FILENO)), total_(total_frames) {}

Progress::~Progress() {
    // 60 spaces cover the 57 columns update() prints: 11 + 40 + 2 + 4.
    if (shown_ && last_percent_ >= 0) std::fprintf(stderr, "\r%*s\r", kWidth + 20, "");
}

void Progress::update(std::int64_t done_frames) {
    if (!shown_) return;
    // The cap keeps kWidth - filled from going negative when more frames arrive than total_
    // announced.
    const int percent = static_cast<int>(std::min<std::int64_t>(100, 100 * done_frames / total_));
    if (percent == last_percent_) return;
    last_percent_ = percent;
    const int filled = percent * kWidth / 100;
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(stderr, "\raudiozoom [%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
}

}  // namespace audiozoom
