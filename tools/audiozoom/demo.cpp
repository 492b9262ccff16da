// demo.cpp - zooms the synthetic scene at several positions and measures
// what the library did to the centre and to the ambience.
#include "demo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "demo_scene.h"
#include "errors.h"
#include "sound_file.h"
#include "zoom_file.h"

namespace audiozoom {

namespace {

constexpr int kRate = 48000;
constexpr double kSeconds = 6.0;
constexpr float kZoomMax = 4.0f;
constexpr const char *kZooms[] = {"1.0", "1.5", "2.0", "3.0", "4.0"};

// The chain's output filter as a double-precision model: the bilinear
// second-order Butterworth high-pass at 100 Hz. A processed output carries
// the centre through it, so the centre is sought in that form.
std::vector<double> high_pass_100hz(const std::vector<double> &x, int rate) {
    const double w0 = 2.0 * std::numbers::pi * 100.0 / rate;
    const double alpha = std::sin(w0) / std::sqrt(2.0), a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w0)) / (2.0 * a0), b1 = -2.0 * b0;
    const double a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = b0 * (x[i] + x2) + b1 * x1 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
    }
    return y;
}

struct Levels {
    double centre, ambience;  // energy per channel, averaged over both
};

// Least-squares projection of each channel on the reference: the projection
// is the centre, the residual the ambience. The first second is skipped.
Levels measure(const std::vector<int16_t> &stereo, const std::vector<double> &ref, int rate) {
    Levels l{0.0, 0.0};
    const std::size_t frames = std::min(stereo.size() / 2, ref.size());
    for (std::size_t ch = 0; ch < 2; ++ch) {
        double yr = 0.0, rr = 0.0;
        for (std::size_t i = static_cast<std::size_t>(rate); i < frames; ++i) {
            yr += stereo[2 * i + ch] / 32768.0 * ref[i];
            rr += ref[i] * ref[i];
        }
        const double g = yr / rr;
        for (std::size_t i = static_cast<std::size_t>(rate); i < frames; ++i) {
            const double c = g * ref[i], rest = stereo[2 * i + ch] / 32768.0 - c;
            l.centre += c * c / 2.0;
            l.ambience += rest * rest / 2.0;
        }
    }
    return l;
}

std::vector<int16_t> read_all(const std::string &path) {
    SoundReader in(path);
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
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const pid_t pid = fork();
        if (pid < 0) throw Failure("demo: cannot start a process");
        if (pid == 0) {
            Options o;
            o.in = input, o.out = outputs[k], o.zoom = kZooms[k];
            o.zoom_max = kZoomMax, o.force = true, o.quiet = true;
            int code = kExitOk;
            try {
                zoom_file(o);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "audiozoom: %s\n", e.what());
                code = kExitFailure;
            }
            _exit(code);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        ok &= waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) throw Failure("demo: a zoom run failed");
}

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
    write_all(input, scene.stereo, kRate);
    std::vector<std::string> outputs;
    for (const char *z : kZooms)
        outputs.push_back((std::filesystem::path(dir) / ("zoom-" + std::string(z) + ".wav")));
    zoom_all(input, outputs);
    if (quiet) return;

    const Levels base = measure(scene.stereo, scene.centre, kRate);
    const std::vector<double> filtered = high_pass_100hz(scene.centre, kRate);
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
        const bool processed = z > 1.0;
        const Levels l = measure(read_all(outputs[k]), processed ? filtered : scene.centre, kRate);
        // The zoom law: centre 1.1 -> 4.0, ambience 1.0 -> 0.0 from 1.1 to zoom-max.
        const double m = kZoomMax, gc = processed ? (2.9 * z + 1.1 * m - 4.4) / (m - 1.1) : 1.0;
        const double ga = processed ? (m - z) / (m - 1.1) : 1.0;
        const double centre = l.centre / base.centre, amb = l.ambience / base.ambience;
        std::printf("  %4s   %s    %s      %s             %s    %s   %s\n", kZooms[k],
                    db(centre).c_str(), db(amb).c_str(), db(centre / amb).c_str(),
                    db(gc * gc).c_str(), db(ga * ga).c_str(), outputs[k].c_str());
    }
}

}  // namespace audiozoom
