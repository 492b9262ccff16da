// progress.h - a one-line progress bar on standard error.
#ifndef AUDIOZOOM_PROGRESS_H
#define AUDIOZOOM_PROGRESS_H

#include <cstdint>

namespace audiozoom {

class Progress {
public:
    // Shown only if enabled and standard error is a terminal.
    Progress(bool enabled, std::int64_t total_frames);
    ~Progress();  // erases the bar
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void update(std::int64_t done_frames);

private:
    bool shown_;
    std::int64_t total_;
    int last_percent_ = -1;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_PROGRESS_H
