// args.h - the command line of audiozoom.
#ifndef AUDIOZOOM_ARGS_H
#define AUDIOZOOM_ARGS_H

#include <string>

namespace audiozoom {

struct Options {
    enum class Mode { Help, Zoom, Demo };
    Mode mode = Mode::Help;
    std::string in, out;              // Zoom
    std::string demo_dir = "demo-out"; // Demo
    std::string zoom;                 // the --zoom text, parsed by ZoomSchedule
    float zoom_max = 4.0f;
    bool keep_latency = false;
    bool force = false;
    bool quiet = false;
};

// Parses argv. Throws UsageError for anything malformed; zoom_max is checked
// here (finite, above 1.1), the zoom text by ZoomSchedule::parse.
Options parse_args(int argc, const char *const *argv);

// The --help text.
std::string help_text();

}  // namespace audiozoom

#endif  // AUDIOZOOM_ARGS_H
