// main.cpp - audiozoom: zoom a stereo recording with lib_Tovelin_AudioZoom.
// Errors end in one line on standard error and the exit codes of errors.h.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "args.h"
#include "batch.h"
#include "demo.h"
#include "errors.h"
#include "sound_file.h"
#include "zoom_file.h"

namespace {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the tool opens later takes one of them (a temporary output on
// descriptor 2 would receive the summary).
void reserve_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int got = open("/dev/null", O_RDWR);
        if (got >= 0 && got != fd) {  // cannot happen: open takes the lowest free
            dup2(got, fd);
            close(got);
        }
    }
}

// Fails if what was written to standard output did not all arrive (a full
// disk, /dev/full).
void check_stdout() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw audiozoom::Failure(std::string("write error on standard output: ") +
                                 std::strerror(errno));
}

}  // namespace

int main(int argc, char **argv) {
    using namespace audiozoom;
    reserve_standard_descriptors();
    try {
        const Options o = parse_args(argc, argv);
        install_interrupt_cleanup();
        switch (o.mode) {
        case Options::Mode::Help: std::fputs(help_text().c_str(), stdout); break;
        case Options::Mode::Version: std::fputs(version_text().c_str(), stdout); break;
        case Options::Mode::Zoom:
            if (!o.out_dir.empty()) {
                const int code = zoom_batch(o);
                check_stdout();
                return code;
            }
            zoom_file(o);
            break;
        case Options::Mode::Demo: run_demo(o.demo_dir, o.quiet); break;
        }
        check_stdout();
        return kExitOk;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "audiozoom: %s\n", e.what());
        return kExitUsage;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "audiozoom: %s\n", e.what());
        return kExitFailure;
    }
}
