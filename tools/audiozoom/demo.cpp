// demo.cpp - zooms the synthetic scene at several positions and measures
// what the library did to the centre and to the ambience.
#include "demo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "centre_measure.h"
#include "demo_scene.h"
#include "errors.h"
#include "sound_file.h"
#include "zoom_file.h"

namespace audiozoom {

namespace {

constexpr int kRate = 48000;
constexpr double kSeconds = 6.0;
constexpr float kZoomMax = 4.0f;
// Each text serves three times: as the --zoom value, in the file name and, through std::stod, in
// the table.
constexpr const char *kZooms[] = {"1.0", "1.5", "2.0", "3.0", "4.0"};

std::vector<int16_t> read_all(const std::string &path) {
    SoundReader in(path);
    // Sized from the reported length, which must be known, then cut to the frames really read. The
    // factor 2 assumes stereo.
    std::vector<int16_t> all(2 * static_cast<std::size_t>(in.frames()));
    all.resize(2 * in.read(all));
    return all;
}

void write_all(const std::string &path, const std::vector<int16_t> &stereo, int rate) {
    OutputFile out(path, output_format(path), rate, 2);
    out.write(stereo);
    out.commit(true);
}

// Zooms every position in its own process, all at once: each run then starts
// from the library's load state, exactly as a separate audiozoom call would.
void zoom_all(const std::string &input, const std::vector<std::string> &outputs) {
    // Leaves no pending output for the children to inherit a copy of.
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const pid_t pid = fork();
        if (pid < 0) throw Failure("demo: cannot start a process");
        if (pid == 0) {
            // Filled directly instead of through parse_args; force lets a repeated demo replace
            // its earlier files.
            Options o;
            o.in = {input}, o.out = outputs[k], o.zoom = kZooms[k];
            o.zoom_max = kZoomMax, o.force = true, o.quiet = true;
            int code = kExitOk;
            try {
                zoom_file(o);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "audiozoom: %s\n", e.what());
                code = kExitFailure;
            }
            // Ends the child here, so that it never goes on with the parent's loop.
            _exit(code);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        // waitpid stands first and &= does not short-circuit, so every child is waited for even
        // after one has failed.
        ok &= waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) throw Failure("demo: a zoom run failed");
}

// Takes a ratio of energies, hence 10 and not 20 times the logarithm: 4.0 gives +6.0. A ratio of
// zero has no logarithm and gets a text of the same six-character width.
std::string db(double ratio) {
    char buf[16];
    if (ratio <= 0.0) return "  -inf";
    std::snprintf(buf, sizeof buf, "%+6.1f", 10.0 * std::log10(ratio));
    return buf;
}

}  // namespace

void run_demo(const std::string &dir, bool quiet) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw Failure(dir + ": " + ec.message());

    const Scene scene = make_scene(kRate, kSeconds);
    const std::string input = (std::filesystem::path(dir) / "input.wav").string();
    // Must be complete before zoom_all, whose processes read it.
    write_all(input, scene.stereo, kRate);
    // Kept in the order of kZooms, because zoom_all and the table pair the two by index.
    std::vector<std::string> outputs;
    for (const char *z : kZooms)
        outputs.push_back((std::filesystem::path(dir) / ("zoom-" + std::string(z) + ".wav")));
    zoom_all(input, outputs);
    // Quiet skips the measurement as well as the table; the files are written by now.
    if (quiet) return;

    // The first second is skipped. A processed output carries the centre
    // through the chain's 100 Hz high-pass, so the centre is sought in that form.
    const std::size_t settle = kRate;
    // The reference for every row. The lag is 0 here and below because the runs leave keep_latency
    // off, so their outputs line up with the input.
    const Levels base = project(scene.stereo, scene.centre, 0, settle);
    const std::vector<double> high_passed = filtered(scene.centre, butterworth_high_pass(100.0, kRate));
    std::printf("Scene: %s, %.0f s at %d Hz: a centred voice-like source, identical in both\n"
                "channels, and independent ambience per channel. Zoomed with zoom-max %.0f.\n"
                "Level change against the input in dB. Centre: least-squares projection on\n"
                "the source (high-passed at 100 Hz, as the chain does, where processed);\n"
                "ambience: the residual. Both channels, first second skipped. In the input\n"
                "the centre is %+.1f dB against the ambience.\n\n",
                input.c_str(), kSeconds, kRate, static_cast<double>(kZoomMax),
                10.0 * std::log10(base.centre / base.ambience));
    std::printf("  zoom   centre  ambience  difference   zoom law: centre  ambience   file\n");
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const double z = std::stod(kZooms[k]);
        // Position 1.0 is passed through untouched, so it is compared with the unfiltered centre
        // and expected at gain 1.
        const bool processed = z > 1.0;
        const Levels l = project(read_all(outputs[k]), processed ? high_passed : scene.centre, 0, settle);
        // The zoom law: centre 1.1 -> 4.0, ambience 1.0 -> 0.0 from 1.1 to zoom-max.
        const double m = kZoomMax, gc = processed ? (2.9 * z + 1.1 * m - 4.4) / (m - 1.1) : 1.0;
        // With m = 4, z = 2 gives gc = 5.8 / 2.9 = 2 and ga = 2 / 2.9 = 0.69, printed as +6.0 and
        // -3.2 dB. At z = 4 ga is 0 and shows as -inf.
        const double ga = processed ? (m - z) / (m - 1.1) : 1.0;
        const double centre = l.centre / base.centre, amb = l.ambience / base.ambience;
        // gc and ga are amplitude gains, so they are squared to match the measured energy ratios.
        std::printf("  %4s   %s    %s      %s             %s    %s   %s\n", kZooms[k],
                    db(centre).c_str(), db(amb).c_str(), db(centre / amb).c_str(),
                    db(gc * gc).c_str(), db(ga * ga).c_str(), outputs[k].c_str());
    }
}

}  // namespace audiozoom
