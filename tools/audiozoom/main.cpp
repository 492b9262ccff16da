// main.cpp - audiozoom: zoom a stereo recording with lib_Tovelin_AudioZoom.
// Errors end in one line on standard error and the exit codes of errors.h.
#include <cstdio>
#include <exception>

#include "args.h"
#include "demo.h"
#include "errors.h"
#include "sound_file.h"
#include "zoom_file.h"

int main(int argc, char **argv) {
    using namespace audiozoom;
    try {
        const Options o = parse_args(argc, argv);
        install_interrupt_cleanup();
        switch (o.mode) {
        case Options::Mode::Help: std::fputs(help_text().c_str(), stdout); break;
        case Options::Mode::Zoom: zoom_file(o); break;
        case Options::Mode::Demo: run_demo(o.demo_dir, o.quiet); break;
        }
        return kExitOk;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "audiozoom: %s\n", e.what());
        return kExitUsage;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "audiozoom: %s\n", e.what());
        return kExitFailure;
    }
}
