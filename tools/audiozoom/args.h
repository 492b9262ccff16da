// args.h - the command line of audiozoom.
#ifndef AUDIOZOOM_ARGS_H
#define AUDIOZOOM_ARGS_H

#include <cstdint>
#include <string>
#include <vector>

namespace audiozoom {

struct Options {
    enum class Mode { Help, Version, Zoom, Demo };
    Mode mode = Mode::Help;
    std::vector<std::string> in;      // Zoom: IN (one, or several with out_dir)
    std::string out;                  // Zoom: OUT, without out_dir
    std::string out_dir;              // --out-dir: OUT is DIR/ plus IN's name
    std::string type;                 // --type: OUT's type, where no extension can say it
    int stream = -1;                  // --stream: the audio stream of a container
    std::string codec;                // --codec: the encoder of a container's audio
    std::int64_t bit_rate = 0;        // --bitrate, bit/s (0: the input's)
    bool resample = true;             // false: --no-resample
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

// The --version text: the tool's version and the libraries it runs on.
std::string version_text();

}  // namespace audiozoom

#endif  // AUDIOZOOM_ARGS_H
