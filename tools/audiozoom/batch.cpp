// batch.cpp - one process per file, at most one per core.
#include "batch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "errors.h"
#include "zoom_file.h"

namespace audiozoom {

namespace {

// Runs one file in this (child) process and ends it with the file's status.
[[noreturn]] void run_child(const Options &o, const std::string &in, const std::string &out) {
    // Every standard exception is turned into an exit code here, because nothing may unwind into
    // the parent's loop, of which this process holds a copy.
    int code = kExitOk;
    try {
        zoom_file(o, in, out);
    } catch (const UsageError &e) {
        std::fprintf(stderr, "audiozoom: %s\n", e.what());
        code = kExitUsage;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "audiozoom: %s\n", e.what());
        code = kExitFailure;
    }
    // _exit writes out no stdio buffers, so they are flushed by hand first.
    std::fflush(nullptr);
    _exit(code);
}

// A run killed by a signal counts as 128 plus its number, as in a shell: signal 9 gives 137, which
// outranks the ordinary codes.
int status_code(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int zoom_batch(const Options &o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(o.out_dir, ec))
        throw UsageError(o.out_dir + ": --out-dir must name an existing directory");
    std::vector<std::string> outs;
    std::set<std::string> names;
    for (const std::string &in : o.in) {
        if (in == "-") throw UsageError("--out-dir takes files, not standard input");
        // The directory part is dropped, so a/x.wav and b/x.wav collide; with --type wav, so do
        // x.flac and x.mp3.
        fs::path name = fs::path(in).filename();
        if (!o.type.empty()) name.replace_extension("." + o.type);
        if (!names.insert(name.string()).second)
            throw UsageError(name.string() + ": two inputs would be written under this name in " +
                             o.out_dir);
        outs.push_back((fs::path(o.out_dir) / name).string());
    }

    // sysconf returns -1 when the count is unknown; one process is then used.
    const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    // Text still buffered at a fork would be printed again by each child's flush.
    std::fflush(nullptr);
    int worst = kExitOk;
    long running = 0;
    auto reap_one = [&] {
        int status = 0;
        if (wait(&status) > 0) worst = std::max(worst, status_code(status)), --running;
    };
    for (std::size_t k = 0; k < o.in.size(); ++k) {
        if (running == cores) reap_one();
        const pid_t pid = fork();
        if (pid < 0) {  // run it here instead, after the others
            while (running > 0) reap_one();
            // Tried once more after all children have ended and freed their processes; a second
            // failure ends the batch.
            const pid_t again = fork();
            if (again < 0) throw Failure("cannot start a process");
            if (again == 0) run_child(o, o.in[k], outs[k]);
            ++running;
            continue;
        }
        if (pid == 0) run_child(o, o.in[k], outs[k]);
        ++running;
    }
    while (running > 0) reap_one();
    return worst;
}

}  // namespace audiozoom
