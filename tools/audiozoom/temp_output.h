// temp_output.h - an output file's temporary name beside its final one, and
// the clean-up of that file on failure, interruption and fatal signals.
#ifndef AUDIOZOOM_TEMP_OUTPUT_H
#define AUDIOZOOM_TEMP_OUTPUT_H

#include <string>

namespace audiozoom {

// A file created under a hidden temporary name in OUT's directory (so that
// the final rename stays on one file system), removed when destroyed unless
// committed.
class TempOutput {
public:
    // Creates the file (mode 0666 less the umask). Throws Failure.
    explicit TempOutput(const std::string &final_path);
    ~TempOutput();
    TempOutput(const TempOutput &) = delete;
    TempOutput &operator=(const TempOutput &) = delete;

    const std::string &path() const { return temp_; }
    // The open descriptor of the file; the caller takes it (and closes it).
    int take_fd();

    // Renames the file onto the final name; with replace false an existing
    // file of that name is never overwritten. Throws Failure (the temporary
    // file is then removed by the destructor).
    void commit(bool replace);

    // Removes the file now.
    void discard();

private:
    std::string final_, temp_;
    int fd_ = -1;
};

// Removes the temporary output file, if any, on every signal that would end
// the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1,
// crashes, ... all but SIGKILL, which cannot be caught), then ends it with
// that signal. A signal the tool was started with ignored (nohup) stays
// ignored.
void install_interrupt_cleanup();

}  // namespace audiozoom

#endif  // AUDIOZOOM_TEMP_OUTPUT_H
