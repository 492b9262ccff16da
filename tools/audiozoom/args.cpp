// args.cpp - command-line parsing and the help text.
#include "args.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include <sndfile.h>
extern "C" {
#include <libavformat/avformat.h>
}

#include "errors.h"
#include "tovelin_audiozoom.hpp"

namespace audiozoom {

namespace {

// The text is read as a double and must be used up to its last character, so "2.5x" is refused
// because ptr stops at the x. std::from_chars ignores the locale, skips no leading blanks and
// takes no plus sign. Empty text, a number out of range and one outside the front-end range all
// end in the same UsageError.
float parse_zoom_max(std::string_view text) {
    double v = 0.0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Narrowed before the range check, so that the value tested is the very float that is
    // returned.
    const float f = static_cast<float>(v);
    // The front-end range, shared with the C++ wrapper and the plug-ins.
    if (text.empty() || ec != std::errc() || ptr != end || !tovelin::valid_zoom_max(f))
        throw UsageError("invalid --zoom-max '" + std::string(text) +
                         "': must be a number from 1.2 to 1000");
    return f;
}

// A count with an optional k or M suffix (192k = 192000).
std::int64_t parse_bit_rate(std::string_view text) {
    // Traced for "192k": from_chars reads 192 and leaves ptr on the k, which is the last
    // character, so scale becomes 1000 and ptr moves on to end; bits is then 192000. For "192kb"
    // ptr is two short of end, no suffix is taken, and the ptr != end test refuses it.
    double v = 0.0;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    double scale = 1.0;
    // The test of ptr + 1 == end comes before *ptr is read, so a number without a suffix is never
    // read past its end. Both k and K count as thousand, but only the capital M as million.
    if (ec == std::errc() && ptr + 1 == end && (*ptr == 'k' || *ptr == 'K')) scale = 1e3, ++ptr;
    else if (ec == std::errc() && ptr + 1 == end && *ptr == 'M') scale = 1e6, ++ptr;
    // The range is checked after scaling, so "1.5k" is refused as 1500 although its suffix is
    // valid. The condition is written as a negated "inside the range" so that NaN, for which every
    // comparison is false, is refused too.
    const double bits = v * scale;
    if (text.empty() || ec != std::errc() || ptr != end || !(bits >= 8000.0 && bits <= 2e6))
        throw UsageError("invalid --bitrate '" + std::string(text) +
                         "': a bit rate from 8k to 2M (bit/s)");
    // The cast drops a fraction of a bit; the range check has already ensured that the value fits.
    return static_cast<std::int64_t>(bits);
}

// A negative index is refused here, which keeps -1 in Options::stream free to mean that no stream
// was named. An index too large for int comes back as an error in ec and is refused as well.
int parse_stream(std::string_view text) {
    int v = -1;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < 0)
        throw UsageError("invalid --stream '" + std::string(text) + "': a stream index, 0 or more");
    return v;
}

}  // namespace

// The loop only collects: options go into o, everything else into positional. The mode is decided
// afterwards, in the order help, version, demo, zoom. As the whole line is scanned first, a
// malformed option throws even when --help is also given. A repeated option that takes a value
// keeps the last one.
Options parse_args(int argc, const char *const *argv) {
    Options o;
    std::vector<std::string> positional;
    // have_zoom records --zoom itself, while have_zoom_option records any option that belongs to a
    // zoom run. --quiet does not set the latter because demo accepts it too; a new option must set
    // it if it makes sense only for zooming.
    bool help = false, version = false, have_zoom = false, have_zoom_option = false, options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" has size 1 and so counts as a file name, standing for standard input or
        // output. After "--" every argument is positional, even one that starts with a dash.
        if (options_done || arg.size() < 2 || arg[0] != '-') {
            positional.emplace_back(arg);
            continue;
        }
        // --name=value or --name value.
        const std::size_t eq = arg.find('=');
        // Without '=' eq is npos and substr returns the whole argument. Only the first '='
        // separates, so --out-dir=a=b has the value "a=b".
        const std::string_view name = arg.substr(0, eq);
        // In the separate form this advances the loop's own i, so the value is not parsed again as
        // an argument. It must therefore run once per option. The next argument is taken as it
        // stands, even if it begins with a dash; "--name=" yields an empty string.
        auto value = [&]() -> std::string {
            if (eq != std::string_view::npos) return std::string(arg.substr(eq + 1));
            if (i + 1 >= argc) throw UsageError(std::string(name) + " needs a value");
            return argv[++i];
        };
        // Can only switch a target on, and refuses forms such as --force=no instead of ignoring
        // the value.
        auto flag = [&](bool &target) {
            if (eq != std::string_view::npos)
                throw UsageError(std::string(name) + " takes no value");
            target = true;
        };
        // Compares the whole argument, not name, so that "--=x" does not end the options but falls
        // through to the unknown-option error.
        if (arg == "--") options_done = true;
        else if (name == "--help" || name == "-h") flag(help);
        else if (name == "--zoom") o.zoom = value(), have_zoom = have_zoom_option = true;
        else if (name == "--zoom-max")
            o.zoom_max = parse_zoom_max(value()), have_zoom_option = true;
        else if (name == "--keep-latency") flag(o.keep_latency), have_zoom_option = true;
        else if (name == "--force" || name == "-f") flag(o.force), have_zoom_option = true;
        else if (name == "--quiet" || name == "-q") flag(o.quiet);
        else if (name == "--version") flag(version);
        else if (name == "--out-dir") o.out_dir = value(), have_zoom_option = true;
        else if (name == "--type" || name == "-t") o.type = value(), have_zoom_option = true;
        else if (name == "--stream") o.stream = parse_stream(value()), have_zoom_option = true;
        else if (name == "--codec") o.codec = value(), have_zoom_option = true;
        else if (name == "--bitrate") o.bit_rate = parse_bit_rate(value()), have_zoom_option = true;
        else if (name == "--no-resample") {
            // flag() can only set true, whereas resample starts true and has to become false,
            // hence the inverted temporary.
            bool off = false;
            flag(off);
            o.resample = !off, have_zoom_option = true;
        }
        else throw UsageError("unknown option '" + std::string(arg) + "'");
    }
    // No arguments at all, or --quiet alone, shows the help. A zoom option without files does not:
    // it goes on to the checks below and gets a usage error.
    if (help || (positional.empty() && !have_zoom_option && !version)) return o;  // Mode::Help
    if (version) {
        o.mode = Options::Mode::Version;
        return o;
    }

    // "demo" is the command only without zoom options: with them it is an
    // input file of that name (./demo names the file in any case).
    if (!positional.empty() && positional[0] == "demo" && !have_zoom_option) {
        // positional still includes the word "demo" itself, so a size of 2 means that one
        // directory was given.
        if (positional.size() > 2) throw UsageError("demo takes at most one directory");
        o.mode = Options::Mode::Demo;
        if (positional.size() == 2) o.demo_dir = positional[1];
        return o;
    }
    // An empty out_dir means the option is absent, so "--out-dir=" is treated like a command
    // without it and needs exactly two names.
    if (o.out_dir.empty() && positional.size() != 2)
        throw UsageError("expected IN OUT, or IN... --out-dir DIR (see --help)");
    if (!o.out_dir.empty() && positional.empty()) throw UsageError("--out-dir needs IN...");
    // Tested after the file names, so a command lacking both is told about the names first.
    if (!have_zoom) throw UsageError("missing --zoom (see --help)");
    o.mode = Options::Mode::Zoom;
    if (o.out_dir.empty()) {
        // in is a list in both forms; here it holds exactly one entry, and out is set only in this
        // branch.
        o.in = {positional[0]};
        o.out = positional[1];
    } else {
        o.in = positional;
    }
    return o;
}

std::string version_text() {
    // Starts as an empty string, so it stays terminated even if the call writes nothing. The
    // version query needs no open file, hence the null handle.
    char lib[64] = "";
    sf_command(nullptr, SFC_GET_LIB_VERSION, lib, sizeof lib);
    // Major, minor and micro are packed as major << 16 | minor << 8 | micro: 0x010203 would print
    // as 1.2.3.
    const unsigned av = avformat_version();
    return "audiozoom " AZ_TOOL_VERSION " (lib_Tovelin_AudioZoom_v102; " + std::string(lib) +
           "; libavformat " + std::to_string(av >> 16) + "." + std::to_string((av >> 8) & 0xFF) +
           "." + std::to_string(av & 0xFF) + ")\n";
}

// The limits and defaults quoted in the text are plain words, not taken from the code. A change to
// a range in the parsers above or to a default in Options has to be repeated here.
std::string help_text() {
    // A raw string is printed with its line breaks and quotes as written; it ends at the first
    // closing parenthesis directly followed by a double quote, so that pair cannot occur in the
    // text.
    return R"(audiozoom - zoom a stereo recording with lib_Tovelin_AudioZoom: bring the
sound common to both channels (a source in front, the centre) forward and push
the ambience back.

Usage:
  audiozoom IN OUT --zoom Z [options]
  audiozoom IN... --out-dir DIR --zoom Z [options]
  audiozoom demo [DIR] [--quiet]
  audiozoom --help | --version

IN is a stereo recording: any file libsndfile reads (WAV, FLAC, AIFF, OGG,
MP3, ...) or, through FFmpeg's libraries, a video or other container with a
stereo audio stream (MP4, MOV, M4A, MKV, WebM, ...); it is never modified.
The library runs at 16000, 22050, 24000, 32000, 44100 and 48000 Hz; another
rate is resampled to the nearest of these and back (--no-resample refuses).
OUT is written in the type its extension (or --type) names:
  .wav .flac .aiff/.aif .au .caf .w64 .rf64   16-bit PCM (FLAC lossless)
  .ogg/.oga (Vorbis) .opus .mp3                lossy: they hold no PCM
  .mp4 .m4v .m4a .mov .3gp .mkv .mka .webm     containers: every other stream
      of IN (video, other audio, subtitles) is copied packet for packet, with
      its metadata, chapters and the video's rotation; the zoomed audio takes
      IN's codec where the container holds it (lossless stays lossless:
      FLAC becomes ALAC in MP4/MOV), else the container's default, and
      starts at IN's audio start time.
A .wav result beyond 4 GiB is written as RF64; one too large for .aiff
(4 GiB) is refused. A file OUT is written beside itself under a temporary
name and renamed only when complete, so a failure, an interruption or any
fatal signal but SIGKILL never leaves a partial OUT. IN or OUT "-" is
standard input or output (OUT "-" needs --type); the summary goes to
standard error. Title, artist and the like are kept where OUT holds them.

Options:
  --zoom Z          zoom position, a number: up to 1.0 passes the audio through
                    untouched; from 1.1 (centre x1.1, ambience x1.0) up to
                    --zoom-max (centre x4.0, ambience x0) the effect is linear.
  --zoom T:Z,T:Z,...
                    keyframes (T in seconds, strictly increasing): the position
                    is linear between them and held before the first and after
                    the last, sampled at the start of every 256-frame call. If
                    any keyframe is above 1.0, positions below 1.1 are sent
                    as 1.1 (close to neutral), so that the stream stays
                    processed with one constant latency.
                    Positions must lie between 0 and --zoom-max.
  --zoom-max M      position of the full effect, 1.2 to 1000 (default 4.0).
  --keep-latency    keep the library's raw timing: the output is delayed by
                    768 frames and the input's last 768 frames are not heard.
                    By default the delay is compensated and OUT has exactly
                    IN's length and timing.
  --force, -f       replace an existing OUT (never IN itself).
  --quiet, -q       print neither the summary (on standard error) nor the
                    progress bar (shown on a terminal for files longer than
                    5 seconds), only warnings and errors.
  --type T, -t T    OUT's type (wav, flac, aiff, mp4, mkv, ...), for OUT "-"
                    or against its extension.
  --out-dir DIR     write each IN to DIR under its own name (its extension
                    replaced by --type): the same options for each, several
                    files at once on several cores, one failure reported
                    without stopping the rest (exit status: the worst).
  --stream N        zoom the container's audio stream N (ffprobe's index)
                    instead of its first stereo one.
  --codec NAME      the FFmpeg encoder of a container's or stream's audio
                    (aac, libopus, flac, alac, pcm_s16le, ...).
  --bitrate B       bit rate of a lossy encoder, e.g. 192k (default: IN's,
                    else 192k).
  --no-resample     refuse a rate the library does not run at.
  --version         the version of the tool and its libraries.
  --help, -h        this text.

demo [DIR]          synthesise a 6-second 48 kHz scene (a centred voice-like
                    source and independent ambience per channel), write it and
                    its zoomed versions at 1.0, 1.5, 2, 3 and 4 (zoom-max 4) to
                    DIR (default demo-out; existing demo files are replaced),
                    and print the measured change of centre and ambience level.

Exit codes: 0 success; 1 processing or I/O failure (unreadable input, an
unsupported channel count, a write error); 2 usage error (options, zoom
values, an existing OUT without --force, OUT equal to IN).

Examples:
  audiozoom talk.flac talk-zoomed.wav --zoom 2.5
  audiozoom concert.wav closer.flac --zoom 0:1,4:3,10:3,12:1.5 --zoom-max 3
  audiozoom clip.mp4 clip-zoomed.mp4 --zoom 3
  audiozoom *.mov --out-dir zoomed --zoom 2
  ffmpeg -i talk.mkv -f wav - | audiozoom - - --type flac --zoom 2 > talk.flac
  audiozoom demo
)";
}

}  // namespace audiozoom
