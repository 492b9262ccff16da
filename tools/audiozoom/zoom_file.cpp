// zoom_file.cpp - reads IN in chunks, runs the library, writes OUT.
#include "zoom_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "errors.h"
#include "keyframes.h"
#include "media_reader.h"
#include "media_writer.h"
#include "output_type.h"
#include "progress.h"
#include "input.h"
#include "rate_converter.h"
#include "zoom_chain.h"
#include "runner.h"
#include "sound_file.h"
#include "tovelin_audiozoom.hpp"

namespace audiozoom {

namespace {

constexpr std::size_t kReadFrames = 4096;
constexpr double kProgressAfterSeconds = 5.0;

// Appends printf-style text (the summary is written at once, so that the
// summaries of parallel runs do not interleave).
__attribute__((format(printf, 2, 3))) void say(std::string &to, const char *format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    to += buf;
}

void check_input(const AudioSource &in, const std::string &path, const Options &o) {
    if (in.channels() != 2)
        throw Failure(path + ": " + std::to_string(in.channels()) +
                      (in.channels() == 1 ? " channel" : " channels") +
                      "; audiozoom needs a stereo (2-channel) file");
    if (!tovelin::audiozoom_rate_code(in.rate()) && !o.resample)
        throw Failure(path + ": " + std::to_string(in.rate()) +
                      " Hz is not supported; the rates are 16000, 22050, 24000, 32000, 44100 "
                      "and 48000 Hz (without --no-resample it is resampled to " +
                      std::to_string(nearest_supported_rate(in.rate())) + " Hz and back)");
}

// The codec FFmpeg's writer would take as the input's for a sound file.
AVCodecID sound_file_codec(const AudioSource &in, const MediaReader *media) {
    if (media != nullptr) return media->codec();
    return in.format_name().starts_with("FLAC") ? AV_CODEC_ID_FLAC : AV_CODEC_ID_PCM_S16LE;
}

struct Run {
    const Options &o;
    const std::string &in_path, &out_path;
    const AudioSource &in;
    const AudioSink &out;
    const ZoomSchedule &schedule;
    std::size_t compensated;
    int work_rate;
    const MediaWriter *writer;
};

std::string summary(const Run &r) {
    std::string s;
    char length[32] = "length unknown";
    if (r.in.frames() >= 0)
        std::snprintf(length, sizeof length, "%.2f s",
                      static_cast<double>(r.in.frames()) / r.in.rate());
    say(s, "%s (%d Hz, %s, %s) -> %s (%s)\n", r.in_path.c_str(), r.in.rate(), length,
        r.in.format_name().c_str(), r.out_path.c_str(), r.out.format_name().c_str());
    // What the result changes besides the zoom.
    std::vector<std::string> changes;
    if (r.in.source_bits() > 16)
        changes.push_back(std::to_string(r.in.source_bits()) +
                          "-bit input written as 16-bit (the library works on 16-bit samples)");
    if (r.work_rate != r.in.rate())
        changes.push_back("resampled to " + std::to_string(r.work_rate) +
                          " Hz for the library and back to " + std::to_string(r.in.rate()) + " Hz");
    if (!r.schedule.processed()) {
        if (changes.empty() && r.out.lossless())
            say(s, "  zoom %s: pass-through, audio copied unchanged and undelayed\n",
                r.schedule.describe().c_str());
        else
            say(s, "  zoom %s: pass-through, audio not zoomed and undelayed\n",
                r.schedule.describe().c_str());
    } else {
        const std::string timing =
            r.compensated ? "latency of " + std::to_string(r.compensated) + " frames compensated"
                          : "raw timing, delayed by " +
                                std::to_string(tovelin::AudioZoom::latency_frames) + " frames";
        say(s, "  zoom %s, zoom-max %g, per %zu-frame call; %s\n", r.schedule.describe().c_str(),
            static_cast<double>(r.o.zoom_max), kCallFrames, timing.c_str());
        const auto &keys = r.schedule.keyframes();
        if (std::any_of(keys.begin(), keys.end(), [](const Keyframe &k) {
                return static_cast<float>(k.zoom) < tovelin::zoom_law_start;
            }))
            say(s, "  positions below 1.1 are sent as 1.1 (close to neutral) to keep the "
                   "stream processed\n");
    }
    for (const std::string &c : changes) say(s, "  %s\n", c.c_str());
    if (r.writer != nullptr) {
        if (r.writer->copied_streams() > 0)
            say(s, "  %d other stream%s copied unchanged\n", r.writer->copied_streams(),
                r.writer->copied_streams() == 1 ? "" : "s");
        for (const std::string &skip : r.writer->skipped())
            say(s, "  %s not copied: FFmpeg cannot write it into this container\n", skip.c_str());
    }
    return s;
}

// What the conversion of IN changed or could not find, after the output is
// complete: one line each.
void warn_about_input(const std::string &path, const AudioSource &in, std::int64_t frames_read) {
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

void zoom_file(const Options &o, const std::string &in_path, const std::string &out_path) {
    const ZoomSchedule schedule = ZoomSchedule::parse(o.zoom, o.zoom_max);
    const OutputType type = output_type(out_path, o.type);
    if (out_path != "-") check_output_path(in_path, out_path, o.force);

    MediaReader *media = nullptr;
    const std::unique_ptr<AudioSource> in = open_input(in_path, o, type, media);
    check_input(*in, in_path, o);
    const int rate = in->rate();
    const int work_rate = tovelin::audiozoom_rate_code(rate) ? rate : nearest_supported_rate(rate);

    // OUT has IN's length (the latency is compensated, or, kept, cuts off
    // IN's last frames); a container too small for it is refused here, if
    // that length is certain. A length only claimed by a header (FLAC) is
    // checked as the audio is written.
    std::unique_ptr<AudioSink> out;
    MediaWriter *writer = nullptr;
    if (type.sf_format != 0) {
        out = std::make_unique<OutputFile>(out_path, type.sf_format, rate, 2, in->frames(),
                                           in->length_verified(), in->tags());
    } else {
        const MediaReader *copy_from = type.container() ? media : nullptr;
        auto w = std::make_unique<MediaWriter>(
            out_path, type.muxer, rate, copy_from, sound_file_codec(*in, media),
            media != nullptr ? media->bit_rate() : 0, in->tags(), EncoderChoice{o.codec, o.bit_rate});
        writer = w.get();
        if (copy_from != nullptr) media->set_packet_sink(writer);
        out = std::move(w);
    }
    // A stream with a position above 1.0 keeps one latency throughout; one
    // that never rises above 1.0 is copied unchanged and undelayed.
    tovelin::AudioZoom az(work_rate, o.zoom_max,
                          schedule.processed() ? tovelin::AudioZoom::Mode::constant_latency
                                               : tovelin::AudioZoom::Mode::pass_through);
    ZoomRunner runner(az, schedule, !o.keep_latency);
    if (!o.quiet) {
        const std::string s = summary(
            Run{o, in_path, out_path, *in, *out, schedule, runner.compensated_frames(), work_rate, writer});
        std::fputs(s.c_str(), stderr);
        // A summary that cannot be written fails the run before any work.
        if (std::fflush(stderr) != 0 || std::ferror(stderr))
            throw Failure(std::string("cannot write the summary: ") + std::strerror(errno));
    }

    std::int64_t done = 0;  // frames read from IN
    {
        Progress progress(!o.quiet && in->frames() > kProgressAfterSeconds * rate, in->frames());
        ZoomChain chain(runner, *out, rate, work_rate);
        std::vector<int16_t> chunk(2 * kReadFrames);
        while (const std::size_t frames = in->read(chunk)) {
            chain.feed(std::span(chunk).first(2 * frames));
            done += static_cast<std::int64_t>(frames);
            progress.update(done);
        }
        chain.finish();
    }  // the progress bar is erased here
    out->commit(o.force);
    warn_about_input(in_path, *in, done);
}

}  // namespace audiozoom
