// zoom_file.cpp - reads IN in chunks, runs the library, writes OUT.
#include "zoom_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "errors.h"
#include "keyframes.h"
#include "progress.h"
#include "runner.h"
#include "sound_file.h"
#include "tovelin_audiozoom.hpp"

namespace audiozoom {

namespace {

constexpr std::size_t kReadFrames = 4096;
constexpr double kProgressAfterSeconds = 5.0;

// The summary goes to standard error, so that standard output can carry audio.
__attribute__((format(printf, 1, 2))) void say(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void check_input(const SoundReader &in, const std::string &path) {
    if (in.channels() != 2)
        throw Failure(path + ": " + std::to_string(in.channels()) +
                      (in.channels() == 1 ? " channel" : " channels") +
                      "; audiozoom needs a stereo (2-channel) file");
    if (!tovelin::audiozoom_rate_code(in.rate()))
        throw Failure(path + ": " + std::to_string(in.rate()) +
                      " Hz is not supported; the rates are 16000, 22050, 24000, 32000, 44100 "
                      "and 48000 Hz");
}

void print_summary(const Options &o, const SoundReader &in, int format,
                   const ZoomSchedule &schedule, std::size_t compensated) {
    char length[32] = "length unknown";
    if (in.frames() >= 0)
        std::snprintf(length, sizeof length, "%.2f s", static_cast<double>(in.frames()) / in.rate());
    say("%s (%d Hz, %s, %s) -> %s (%s)\n", o.in.c_str(), in.rate(), length,
        in.format_name().c_str(), o.out.c_str(), output_format_name(format).c_str());
    if (!schedule.processed()) {
        say("  zoom %s: pass-through, audio copied unchanged and undelayed\n",
                    schedule.describe().c_str());
        return;
    }
    std::string timing =
        compensated ? "latency of " + std::to_string(compensated) + " frames compensated"
                    : "raw timing, delayed by " +
                          std::to_string(tovelin::AudioZoom::latency_frames) + " frames";
    say("  zoom %s, zoom-max %g, per %zu-frame call; %s\n", schedule.describe().c_str(),
                static_cast<double>(o.zoom_max), kCallFrames, timing.c_str());
    const auto &keys = schedule.keyframes();
    if (std::any_of(keys.begin(), keys.end(),
                    [](const Keyframe &k) { return static_cast<float>(k.zoom) < tovelin::zoom_law_start; }))
        say("  positions below 1.1 are sent as 1.1 (close to neutral) to keep the "
                    "stream processed\n");
}

// What the conversion of IN changed or could not find, after the output is
// complete: one line each.
void warn_about_input(const std::string &path, const SoundReader &in, std::int64_t frames_read) {
    auto warn = [&](const std::string &what) {
        std::fprintf(stderr, "audiozoom: warning: %s: %s\n", path.c_str(), what.c_str());
    };
    if (in.nan_samples() != 0)
        warn(std::to_string(in.nan_samples()) + " NaN samples read as 0 (silence)");
    if (in.clipped() != 0)
        warn(std::to_string(in.clipped()) + " samples beyond full scale clipped");
    // A recording cut short (a crash, a full disk) is processed as far as it
    // goes; say so, since the header promised more.
    if (in.declared_frames() >= 0 && frames_read < in.declared_frames())
        warn("truncated: the header declares " + std::to_string(in.declared_frames()) +
             " frames, the file holds " + std::to_string(frames_read) +
             "; OUT has the frames that are there");
}

}  // namespace

void zoom_file(const Options &o) {
    const ZoomSchedule schedule = ZoomSchedule::parse(o.zoom, o.zoom_max);
    const int format = output_format(o.out);
    check_output_path(o.in, o.out, o.force);

    SoundReader in(o.in);
    check_input(in, o.in);
    // OUT has IN's length (the latency is compensated, or, kept, cuts off
    // IN's last frames); a container too small for it is refused here, if
    // that length is certain. A length only claimed by a header (FLAC) is
    // checked as the audio is written.
    OutputFile out(o.out, format, in.rate(), 2, in.frames(), in.length_verified());
    // A stream with a position above 1.0 keeps one latency throughout; one
    // that never rises above 1.0 is copied unchanged and undelayed.
    tovelin::AudioZoom az(in.rate(), o.zoom_max,
                          schedule.processed() ? tovelin::AudioZoom::Mode::constant_latency
                                               : tovelin::AudioZoom::Mode::pass_through);
    ZoomRunner runner(az, schedule, !o.keep_latency);
    if (!o.quiet) {
        print_summary(o, in, format, schedule, runner.compensated_frames());
        // A summary that cannot be written fails the run before any work.
        if (std::fflush(stderr) != 0 || std::ferror(stderr))
            throw Failure(std::string("cannot write the summary: ") + std::strerror(errno));
    }

    std::int64_t done = 0;  // frames read from IN
    {
        Progress progress(!o.quiet && in.frames() > kProgressAfterSeconds * in.rate(),
                          in.frames());
        std::vector<int16_t> chunk(2 * kReadFrames), result;
        while (const std::size_t frames = in.read(chunk)) {
            result.clear();
            runner.feed(std::span(chunk).first(2 * frames), result);
            out.write(result);
            done += static_cast<std::int64_t>(frames);
            progress.update(done);
        }
        result.clear();
        runner.finish(result);
        out.write(result);
    }  // the progress bar is erased here
    out.commit(o.force);
    warn_about_input(o.in, in, done);
}

}  // namespace audiozoom
