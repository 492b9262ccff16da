// The audiozoom command-line tool, run as a separate process on files made
// here. Its output is compared with the library's own output, computed in
// this process through the wrapper layer.
#include "tool_test_util.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace aztool;
namespace fs = std::filesystem;

// A canonical 44-byte header of a 16-bit stereo WAV file of `frames` frames.
std::string wav_header(int rate, uint32_t frames) {
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char *>(&v), 2); };
    return "RIFF" + u32(36 + 4 * frames) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(rate) +
           u32(4 * rate) + u16(4) + u16(16) + "data" + u32(4 * frames);
}

// Opens the FIFO for writing once the tool has opened it for reading (up to
// 20 s) and writes the header and `frames` frames of a tone; returns the
// open descriptor (-1 on failure). The tool then waits for the rest.
int feed_fifo(const fs::path &fifo, int rate, uint32_t declared, uint32_t frames) {
    int fd = -1;
    for (int i = 0; i < 4000 && fd < 0; ++i) {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return -1;
    fcntl(fd, F_SETFL, 0);  // blocking from here
    std::string data = wav_header(rate, declared);
    const Audio a = make_audio(rate, 2, static_cast<double>(frames) / rate, 3);
    data.append(reinterpret_cast<const char *>(a.samples.data()), 4 * std::size_t{frames});
    if (write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

// ---------------------------------------------------------------------------
// Output against the library's own output.

struct AlignCase {
    const char *name;
    int rate;
    std::vector<std::string> options;
    float zoom_max;
    std::function<float(double)> zoom_at;  // the position sent for a call at time t
    bool keep_latency;
};
void PrintTo(const AlignCase &c, std::ostream *os) { *os << c.name; }

float constant(double z) { return static_cast<float>(z); }
float constant2(double) { return 2.0f; }



// "0.1:1.5,0.5:3.5,0.7:2": linear between keyframes, held outside them.
float keyframes_a(double t) {
    if (t < 0.1) return constant(1.5);
    if (t < 0.5) return constant(1.5 + 2.0 * (t - 0.1) / 0.4);
    if (t < 0.7) return constant(3.5 - 1.5 * (t - 0.5) / 0.2);
    return constant(2.0);
}

// "0:0.5,0.6:2": positions below 1.1 in a processed stream go to 1.1.
float keyframes_b(double t) {
    const float z = t < 0.6 ? constant(0.5 + 1.5 * t / 0.6) : 2.0f;
    return z < 1.1f ? 1.1f : z;
}

class ToolAlignment : public ToolTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(ToolAlignment, MatchesLibraryOutput) {
    const AlignCase &c = GetParam();
    const Audio in = make_audio(c.rate, 2, 0.8, 77);
    write_file(path("in.wav"), in);
    std::vector<std::string> args = {path("in.wav"), path("out.wav")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "") << "standard output is left for audio";
    EXPECT_NE(r.err.find("in.wav"), std::string::npos) << "summary: " << r.err;

    const Audio out = read_file(path("out.wav"));
    EXPECT_EQ(out.rate, c.rate);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(out.frames(), in.frames()) << "OUT keeps IN's length";

    const bool processed = c.zoom_at(0.0) > 1.0f;
    const int shift = processed && !c.keep_latency ? kLatency : 0;
    const std::vector<int16_t> lib = library_output(in, c.zoom_max, c.zoom_at, shift);
    const std::vector<int16_t> expected(lib.begin() + 2 * shift, lib.end());
    EXPECT_TRUE(out.samples == expected);
    if (!processed) {
        EXPECT_TRUE(out.samples == in.samples) << "pass-through copies IN";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolAlignment,
    ::testing::Values(
        AlignCase{"Zoom2At48k", 48000, {"--zoom", "2"}, 4.0f, [](double) { return 2.0f; }, false},
        AlignCase{"KeepLatency44k",
                  44100,
                  {"--zoom=2.5", "--zoom-max", "3", "--keep-latency"},
                  3.0f,
                  [](double) { return 2.5f; },
                  true},
        AlignCase{
            "PassThrough16k", 16000, {"--zoom", "1.0"}, 4.0f, [](double) { return 1.0f; }, false},
        AlignCase{
            "Keyframes22k", 22050, {"--zoom", "0.1:1.5,0.5:3.5,0.7:2"}, 4.0f, keyframes_a, false},
        AlignCase{"KeyframesFromPassThrough32k",
                  32000,
                  {"--zoom", "0:0.5,0.6:2", "--zoom-max", "2.5"},
                  2.5f,
                  keyframes_b,
                  false}),
    case_name<AlignCase>);

// ---------------------------------------------------------------------------
// Containers by extension, and input other than 16-bit WAV.

struct TypeCase {
    const char *name;
    const char *in_name;
    int in_format;
    const char *out_name;
    int out_format;
};
void PrintTo(const TypeCase &c, std::ostream *os) { *os << c.name; }

class ToolFileTypes : public ToolTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ToolFileTypes, WritesTheTypeOfTheExtension) {
    const TypeCase &c = GetParam();
    const Audio in = make_audio(24000, 2, 0.3, 5);
    write_file(path(c.in_name), in, c.in_format);
    const ToolRun r = run({path(c.in_name), path(c.out_name), "--zoom", "1", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "") << "--quiet prints nothing";
    const Audio out = read_file(path(c.out_name));
    EXPECT_EQ(out.format, c.out_format);
    ASSERT_EQ(out.frames(), in.frames());
    // Lossless at zoom 1.0 (pass-through), except for the lossy containers.
    if ((c.out_format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
        EXPECT_TRUE(out.samples == in.samples);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFileTypes,
    ::testing::Values(TypeCase{"FlacToWav", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.wav",
                               SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                      TypeCase{"FloatWavToFlac", "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                               "OUT.FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                      TypeCase{"Pcm24AiffToAiff", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
                               "out.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
                      TypeCase{"WavToOggVorbis", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                               "out.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                      TypeCase{"WavToMp3", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.mp3",
                               SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}),
    case_name<TypeCase>);

// ---------------------------------------------------------------------------
// Errors: one line, the exit code, and nothing under OUT's name.

enum class Setup {
    StereoWav,
    Rate8k,
    Rate96k,
    Rate44k,
    Mono,
    ThreeChannels,
    NotAudio,
    Missing,
    CorruptFlac,  // opens, then fails to decode half-way through
    OutExists,
};

struct ErrorCase {
    const char *name;
    Setup setup;
    std::string args;  // split at spaces; IN, OUT and DIR/ name the work files
    int code;
    std::string message;  // expected in the error line; empty: libsndfile's own
};
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class ToolErrors : public ToolTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ToolErrors, FailsCleanly) {
    const ErrorCase &c = GetParam();
    const std::string in = path("in.wav"), out = path("out.wav");
    switch (c.setup) {
    case Setup::Missing: break;
    case Setup::NotAudio: std::ofstream(in) << "this is not a sound file\n"; break;
    case Setup::Rate8k: write_file(in, make_audio(8000, 2, 0.1, 1)); break;
    case Setup::Rate96k: write_file(in, make_audio(96000, 2, 0.1, 1)); break;
    case Setup::Rate44k: write_file(in, make_audio(44100, 2, 0.1, 1)); break;
    case Setup::CorruptFlac: {
        write_file(in, make_audio(48000, 2, 1.0, 1), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        std::fstream f(in, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(in) / 2));
        f << std::string(20000, '\x55');
        break;
    }
    case Setup::Mono: write_file(in, make_audio(48000, 1, 0.1, 1)); break;
    case Setup::ThreeChannels: write_file(in, make_audio(48000, 3, 0.1, 1)); break;
    case Setup::OutExists: std::ofstream(out) << "precious"; [[fallthrough]];
    case Setup::StereoWav: write_file(in, make_audio(48000, 2, 0.1, 1)); break;
    }
    const std::string in_before = fs::exists(in) ? read_text(in) : "";
    const std::set<std::string> before = listing();

    std::vector<std::string> args;
    std::istringstream words(c.args);
    for (std::string w; words >> w;)
        args.push_back(w == "IN" ? in : w == "OUT" ? out : w.starts_with("DIR/") ? path(&w[4]) : w);
    const ToolRun r = run(args);

    EXPECT_EQ(r.code, c.code) << r.err;
    std::string message = c.message;
    if (message.empty()) {  // libsndfile's own words for this file
        SF_INFO info{};
        EXPECT_EQ(sf_open(in.c_str(), SFM_READ, &info), nullptr);
        message = sf_strerror(nullptr);
    }
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("audiozoom: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(listing(), before) << "no output, no temporary file left";
    if (c.setup == Setup::OutExists) {
        EXPECT_EQ(read_text(out), "precious");
    }
    if (fs::exists(in)) {
        EXPECT_EQ(read_text(in), in_before) << "IN untouched";
    }
}

const std::string kRates = "16000, 22050, 24000, 32000, 44100 and 48000";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrors,
    ::testing::Values(
        ErrorCase{"Rate8k", Setup::Rate8k, "IN OUT --zoom 2 --no-resample", 1, "8000 Hz is not supported; the rates are " + kRates},
        ErrorCase{"Rate96k", Setup::Rate96k, "IN OUT --zoom 2 --no-resample", 1, kRates},
        ErrorCase{"Mono", Setup::Mono, "IN OUT --zoom 2", 1, "1 channel; audiozoom needs a stereo"},
        ErrorCase{"ThreeChannels", Setup::ThreeChannels, "IN OUT --zoom 2", 1, "3 channels;"},
        ErrorCase{"MissingInput", Setup::Missing, "IN OUT --zoom 2", 1, ""},
        ErrorCase{"NotAudio", Setup::NotAudio, "IN OUT --zoom 2", 1, ""},
        ErrorCase{"NotAudioSaysWhatReads", Setup::NotAudio, "IN OUT --zoom 2", 1, "neither libsndfile nor FFmpeg's libraries read it; audiozoom reads WAV"},
        ErrorCase{"StdoutWithoutType", Setup::StereoWav, "IN - --zoom 2", 2, "OUT '-' (standard output) needs --type"},
        ErrorCase{"UnknownType", Setup::StereoWav, "IN OUT --zoom 2 --type xyz", 2, "unknown --type 'xyz'"},
        ErrorCase{"BadBitRate", Setup::StereoWav, "IN DIR/out.mp4 --zoom 2 --bitrate 5x", 2, "invalid --bitrate '5x'"},
        ErrorCase{"OutDirMissing", Setup::StereoWav, "IN --out-dir DIR/none --zoom 2", 2, "must name an existing directory"},
        // --quiet: the summary, on standard error, comes before the failure.
        ErrorCase{"DecodeErrorHalfWay", Setup::CorruptFlac, "IN OUT --zoom 2 --quiet", 1, "in.wav: "},
        // The temporary file exists when the encoder refuses the rate.
        ErrorCase{"OpusRefusesRate", Setup::Rate44k, "IN DIR/out.opus --zoom 2", 1, "out.opus: "},
        ErrorCase{"OutputDirMissing", Setup::StereoWav, "IN /nonexistent/out.wav --zoom 2", 1, "cannot create"},
        ErrorCase{"ZoomNotNumber", Setup::StereoWav, "IN OUT --zoom abc", 2, "invalid zoom 'abc'"},
        ErrorCase{"ZoomNegative", Setup::StereoWav, "IN OUT --zoom -0.5", 2, "must not be negative"},
        ErrorCase{"ZoomNaN", Setup::StereoWav, "IN OUT --zoom nan", 2, "invalid zoom 'nan'"},
        ErrorCase{"ZoomAboveMax", Setup::StereoWav, "IN OUT --zoom 4.5", 2, "above --zoom-max 4"},
        ErrorCase{"KeyframesNotIncreasing", Setup::StereoWav, "IN OUT --zoom 1:2,0.5:3", 2, "strictly increasing"},
        ErrorCase{"KeyframeWithoutTime", Setup::StereoWav, "IN OUT --zoom 0:2,3", 2, "invalid keyframe '3'"},
        ErrorCase{"KeyframeEmpty", Setup::StereoWav, "IN OUT --zoom 0:2,", 2, "invalid keyframe ''"},
        ErrorCase{"KeyframeAboveMax", Setup::StereoWav, "IN OUT --zoom 0:2,1:3 --zoom-max 2.5", 2, "'1:3': above --zoom-max 2.5"},
        ErrorCase{"ZoomMaxAt1_1", Setup::StereoWav, "IN OUT --zoom 1 --zoom-max 1.1", 2, "invalid --zoom-max '1.1'"},
        ErrorCase{"ZoomMaxBelow", Setup::StereoWav, "IN OUT --zoom 1 --zoom-max 0.5", 2, "must be a number from 1.2 to 1000"},
        ErrorCase{"ZoomMaxHuge", Setup::StereoWav, "IN OUT --zoom 1 --zoom-max 3.1e38", 2, "invalid --zoom-max '3.1e38'"},
        ErrorCase{"MissingZoom", Setup::StereoWav, "IN OUT", 2, "missing --zoom"},
        ErrorCase{"MissingOut", Setup::StereoWav, "IN --zoom 2", 2, "expected IN OUT"},
        ErrorCase{"UnknownOption", Setup::StereoWav, "IN OUT --zoom 2 --loud", 2, "unknown option '--loud'"},
        ErrorCase{"UnknownExtension", Setup::StereoWav, "IN DIR/out.xyz --zoom 2", 2, "unknown output type '.xyz'"},
        ErrorCase{"OutExists", Setup::OutExists, "IN OUT --zoom 2", 2, "exists (use --force to replace it)"},
        ErrorCase{"OutIsIn", Setup::StereoWav, "IN IN --zoom 2 --force", 2, "is the input file"}),
    case_name<ErrorCase>);
// clang-format on

// An existing OUT is replaced with --force, atomically and completely.
TEST_F(ToolTest, ForceReplacesExistingOutput) {
    const Audio in = make_audio(48000, 2, 0.5, 9);
    write_file(path("in.wav"), in);
    std::ofstream(path("out.wav")) << "old";
    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "3", "--force"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Audio out = read_file(path("out.wav"));
    const std::vector<int16_t> lib = library_output(
        in, 4.0f, [](double) { return 3.0f; }, kLatency);
    EXPECT_TRUE(out.samples == std::vector<int16_t>(lib.begin() + 2 * kLatency, lib.end()));
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "out.wav"}));
}

TEST_F(ToolTest, HelpDocumentsEveryOption) {
    const ToolRun r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char *word : {"--zoom Z", "T:Z,T:Z", "--zoom-max", "--keep-latency", "--force",
                             "--quiet", "--type", "--out-dir", "--stream", "--codec", "--bitrate",
                             "--no-resample", "--version", "--help", "demo [DIR]", "Exit codes",
                             "Examples:"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// The demo writes the scene and its zoomed versions; each equals what the
// file command makes of the scene, and the table has a row per position.
TEST_F(ToolTest, DemoWritesZoomedScene) {
    const ToolRun r = run({"demo", dir_.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const Audio in = read_file(dir_ / "input.wav");
    EXPECT_EQ(in.rate, 48000);
    EXPECT_EQ(in.channels, 2);
    for (const char *z : {"1.0", "1.5", "2.0", "3.0", "4.0"}) {
        const std::string name = std::string("zoom-") + z + ".wav";
        EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
        const Audio out = read_file(dir_ / name);
        const float zoom = std::stof(z);
        const int shift = zoom > 1.0f ? kLatency : 0;
        const std::vector<int16_t> lib = library_output(
            in, 4.0f, [=](double) { return zoom; }, shift);
        EXPECT_TRUE(out.samples == std::vector<int16_t>(lib.begin() + 2 * shift, lib.end())) << z;
    }
}

// ---------------------------------------------------------------------------
// Signals: every way out but SIGKILL removes the temporary file; a signal
// the tool was started with ignored stays ignored.

// IN is a FIFO: the tool has created its temporary file and is waiting for
// input when the signal arrives; it must die of that signal, leaving
// nothing behind.
class ToolSignals : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolSignals, RemoveTheTemporaryFile) {
    const int sig = GetParam();
    const fs::path fifo = path("in.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::set<std::string> before = listing();
    int fd = -1;
    RunOptions opt;
    opt.during = [&](pid_t pid) {
        fd = feed_fifo(fifo, 48000, 48000, 4096);
        ASSERT_GE(fd, 0);
        ASSERT_FALSE(wait_for_temp().empty());
        kill(pid, sig);
    };
    const ToolRun r = run({fifo, path("out.wav"), "--zoom", "2"}, opt);
    if (fd >= 0) close(fd);
    EXPECT_EQ(r.code, 128 + sig) << strsignal(sig) << ": " << r.err;
    EXPECT_EQ(listing(), before) << strsignal(sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, ToolSignals,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGXCPU, SIGVTALRM, SIGRTMIN),
                         [](const ::testing::TestParamInfo<int> &p) {
                             return p.param == SIGRTMIN ? std::string("SIGRTMIN")
                                                        : "SIG" + std::string(sigabbrev_np(p.param));
                         });

// "audiozoom IN OUT | true": the summary meets a closed pipe.
TEST_F(ToolTest, BrokenPipeRemovesTheTemporaryFile) {
    write_file(path("in.wav"), make_audio(48000, 2, 0.5, 4));
    const std::set<std::string> before = listing();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    RunOptions opt;
    opt.stderr_fd = fds[1];  // the summary is written there
    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "2"}, opt);
    close(fds[1]);
    EXPECT_EQ(r.code, 128 + SIGPIPE);
    EXPECT_EQ(listing(), before);
}

// Under "ulimit -f" the write that crosses the limit raises SIGXFSZ.
TEST_F(ToolTest, FileSizeLimitRemovesTheTemporaryFile) {
    write_file(path("in.wav"), make_audio(48000, 2, 1.0, 4));  // 192 kB of output
    const std::set<std::string> before = listing();
    RunOptions opt;
    opt.file_size_limit = 64 * 1024;
    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "2", "--quiet"}, opt);
    EXPECT_EQ(r.code, 128 + SIGXFSZ) << r.err;
    EXPECT_EQ(listing(), before);
}

// nohup: SIGHUP ignored at start stays ignored; the run completes.
TEST_F(ToolTest, InheritedIgnoredSignalStaysIgnored) {
    const fs::path fifo = path("in.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    RunOptions opt;
    opt.ignored = {SIGHUP};
    opt.during = [&](pid_t pid) {
        const int fd = feed_fifo(fifo, 48000, 9600, 4096);
        ASSERT_GE(fd, 0);
        ASSERT_FALSE(wait_for_temp().empty());
        kill(pid, SIGHUP);
        const std::vector<int16_t> rest(2 * (9600 - 4096), 100);
        EXPECT_EQ(write(fd, rest.data(), 2 * rest.size()), static_cast<ssize_t>(2 * rest.size()));
        close(fd);
    };
    const ToolRun r = run({fifo, path("out.wav"), "--zoom", "2", "--quiet"}, opt);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(path("out.wav")).frames(), 9600u);
}

// ---------------------------------------------------------------------------
// Input the conversion must not trust.

// NaN samples of a float file become silence, reported once; infinities
// clip like any sample beyond full scale.
TEST_F(ToolTest, NanSamplesBecomeSilenceWithOneWarning) {
    const int frames = 4000;
    std::vector<float> v(2 * frames);
    for (int i = 0; i < 2 * frames; ++i) v[i] = 0.25f * std::sin(0.01f * static_cast<float>(i));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    v[10] = nan, v[11] = -nan, v[3001] = nan, v[500] = inf, v[501] = -inf;
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *f = sf_open(path("in.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(sf_writef_float(f, v.data(), frames), frames);
    sf_close(f);

    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "1", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("warning: " + path("in.wav") + ": 3 NaN samples read as 0"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("2 samples beyond full scale clipped"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    const Audio out = read_file(path("out.wav"));
    ASSERT_EQ(out.frames(), static_cast<std::size_t>(frames));
    EXPECT_EQ(out.samples[10], 0);
    EXPECT_EQ(out.samples[11], 0);
    EXPECT_EQ(out.samples[3001], 0);
    EXPECT_EQ(out.samples[500], 32767);
    EXPECT_EQ(out.samples[501], -32768);
    EXPECT_EQ(out.samples[12], static_cast<int16_t>(std::nearbyint(static_cast<double>(v[12]) * 32768.0)));
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "out.wav"}));
}

// A WAV or AIFF file whose data chunk is shorter than its header says:
// processed as far as it goes, with a warning naming both lengths.
TEST_F(ToolTest, TruncatedDataChunkIsProcessedWithAWarning) {
    for (const char *name : {"in.wav", "in.aiff"}) {
        const Audio in = make_audio(48000, 2, 0.5, 6);
        const int format = std::string(name).ends_with(".wav") ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                                               : SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
        write_file(path(name), in, format);
        const std::uintmax_t full = fs::file_size(path(name));
        fs::resize_file(path(name), full - 4 * 10000 - 1);  // 10000 frames and a byte short
        const std::size_t held = in.frames() - 10001;
        const ToolRun r = run({path(name), path("out.wav"), "--zoom", "2", "--quiet", "--force"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("truncated: the header declares " + std::to_string(in.frames()) +
                             " frames, the file holds " + std::to_string(held)),
                  std::string::npos)
            << name << ": " << r.err;
        EXPECT_EQ(read_file(path("out.wav")).frames(), held) << name;
    }
    // A complete file gives no warning.
    const ToolRun r = run({path("out.wav"), path("again.wav"), "--zoom", "2", "--quiet"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
}

// ---------------------------------------------------------------------------
// Results beyond 4 GiB, from a sparse input of 2^30 + 1000 frames (4 GiB of
// audio data that takes no disk space).

// An RF64 header with 64-bit sizes, then a hole of zero samples.
void write_sparse_rf64(const fs::path &p, uint64_t frames) {
    auto u64 = [](uint64_t v) { return std::string(reinterpret_cast<const char *>(&v), 8); };
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char *>(&v), 2); };
    const uint64_t data = 4 * frames, total = 80 + data;
    const std::string h = "RF64" + u32(0xFFFFFFFF) + "WAVE" + "ds64" + u32(28) + u64(total - 8) +
                          u64(data) + u64(frames) + u32(0) + "fmt " + u32(16) + u16(1) + u16(2) +
                          u32(48000) + u32(4 * 48000) + u16(4) + u16(16) + "data" +
                          u32(0xFFFFFFFF);
    std::ofstream(p, std::ios::binary) << h;
    fs::resize_file(p, total);
}

constexpr uint64_t kOver4GiBFrames = (uint64_t{1} << 30) + 1000;

// A container with 32-bit sizes is refused before anything is written.
TEST_F(ToolTest, ResultBeyondAiffLimitIsRefusedBeforeWriting) {
    write_sparse_rf64(path("in.rf64"), kOver4GiBFrames);
    const std::set<std::string> before = listing();
    const ToolRun r = run({path("in.rf64"), path("out.aiff"), "--zoom", "2"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("out.aiff: the result (" + std::to_string(4 * kOver4GiBFrames) +
                         " bytes of audio) does not fit in AIFF"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("write .wav (RF64 above 4 GiB)"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "refused before the summary";
    EXPECT_EQ(listing(), before);
}

// .wav is written as RF64 (downgraded to plain WAV at the end when it fits,
// as every small result in these tests is): the file being written has the
// RF64 header from the start. The run is stopped after a megabyte.
TEST_F(ToolTest, WavResultIsWrittenAsRf64) {
    write_sparse_rf64(path("in.rf64"), kOver4GiBFrames);
    std::string magic;
    RunOptions opt;
    opt.during = [&](pid_t pid) {
        const fs::path temp = wait_for_temp(1 << 20);
        std::ifstream(temp, std::ios::binary) >> std::setw(4) >> magic;
        kill(pid, SIGTERM);
    };
    const ToolRun r = run({path("in.rf64"), path("out.wav"), "--zoom", "1", "--quiet"}, opt);
    EXPECT_EQ(r.code, 128 + SIGTERM) << r.err;
    EXPECT_EQ(magic, "RF64");
}

// ---------------------------------------------------------------------------
// Resuming after a position at or below 1.0 replays nothing from before it:
// loud input up to the moment the zoom drops to 1.0, silence from then on,
// and the zoom up again inside the silence. The library alone would answer
// the resume with the audio its pipeline held when the pause began (up to
// about 1900 frames of the loud part); the tool's output stays silent once
// the filters have settled after the input went silent.
TEST_F(ToolTest, ResumingAfterAPauseReplaysNoEarlierAudio) {
    Audio in = make_audio(48000, 2, 1.0, 8);
    const std::size_t pause = 19680;  // 0.41 s, where the zoom reaches 1.0
    for (std::size_t i = 2 * pause; i < in.samples.size(); ++i) in.samples[i] = 0;
    write_file(path("in.wav"), in);
    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom",
                           "0:3,0.4:3,0.41:1,0.6:1,0.61:3", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Audio out = read_file(path("out.wav"));
    ASSERT_EQ(out.frames(), in.frames());
    int peak = 0;
    for (std::size_t i = 2 * 24000; i < out.samples.size(); ++i)  // from 0.5 s
        peak = std::max(peak, std::abs(static_cast<int>(out.samples[i])));
    EXPECT_LE(peak, 2) << "audio from before the pause in the output";
}

// ---------------------------------------------------------------------------
// Defects seen from outside, each with the input that showed it.

// With standard descriptors closed, files the tool opens would take their
// numbers, and the summary written to descriptor 2 would land in the audio.
class ToolClosedDescriptors : public ToolTest,
                              public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(ToolClosedDescriptors, LeaveTheOutputAlone) {
    const Audio in = make_audio(48000, 2, 0.3, 21);
    write_file(path("in.wav"), in);
    RunOptions opt;
    opt.closed = GetParam();
    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "2"}, opt);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<int16_t> lib = library_output(in, 4.0f, constant2, kLatency);
    EXPECT_EQ(fs::file_size(path("out.wav")), 44 + 4 * in.frames());
    EXPECT_TRUE(read_file(path("out.wav")).samples ==
                std::vector<int16_t>(lib.begin() + 2 * kLatency, lib.end()));
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ToolClosedDescriptors,
                         ::testing::Values(std::vector<int>{0, 1}, std::vector<int>{0, 2},
                                           std::vector<int>{0, 1, 2}));

// Sets the total-samples field of a FLAC file's STREAMINFO block (36 bits at
// byte 21, after "fLaC", the block header and 13 bytes of the block).
void set_flac_total_samples(const fs::path &p, uint64_t total) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    char b[5];
    f.seekg(21);
    f.read(b, 5);
    b[0] = static_cast<char>((b[0] & 0xF0) | ((total >> 32) & 0x0F));
    for (int i = 1; i < 5; ++i) b[i] = static_cast<char>(total >> (8 * (4 - i)));
    f.seekp(21);
    f.write(b, 5);
}

// A FLAC stream written to a pipe has 0 total samples (length unknown); one
// with a header that claims 2^34 frames. Neither may size the result: each
// is written in full to every type, WAV staying plain WAV.
struct FlacLengthCase {
    const char *name;
    uint64_t total;
    const char *out;
    bool truncated_warning;
};
void PrintTo(const FlacLengthCase &c, std::ostream *os) { *os << c.name; }

class ToolFlacLength : public ToolTest, public ::testing::WithParamInterface<FlacLengthCase> {};

TEST_P(ToolFlacLength, IsNotTakenOnTrust) {
    const FlacLengthCase &c = GetParam();
    const Audio in = make_audio(48000, 2, 0.2, 22);
    write_file(path("in.flac"), in, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    set_flac_total_samples(path("in.flac"), c.total);
    const ToolRun r = run({path("in.flac"), path(c.out), "--zoom", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("truncated") != std::string::npos, c.truncated_warning) << r.err;
    const Audio out = read_file(path(c.out));
    const std::vector<int16_t> lib = library_output(in, 4.0f, constant2, kLatency);
    EXPECT_TRUE(out.samples == std::vector<int16_t>(lib.begin() + 2 * kLatency, lib.end()));
    if (std::string(c.out).ends_with(".wav")) {  // RF64 downgraded at the end
        const int major = out.format & SF_FORMAT_TYPEMASK;
        EXPECT_TRUE(major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) << std::hex << major;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolFlacLength,
    ::testing::Values(FlacLengthCase{"UnknownToWav", 0, "out.wav", false},
                      FlacLengthCase{"UnknownToAiff", 0, "out.aiff", false},
                      FlacLengthCase{"UnknownToFlac", 0, "out.flac", false},
                      FlacLengthCase{"OverstatedToWav", uint64_t{1} << 34, "out.wav", true},
                      FlacLengthCase{"OverstatedToAiff", uint64_t{1} << 34, "out.aiff", true}),
    case_name<FlacLengthCase>);

// No audio: a valid empty file where the type has one, else a refusal that
// leaves nothing behind (libsndfile writes 0 bytes for FLAC and MP3 and a
// broken Opus stream).
TEST_F(ToolTest, EmptyInputGivesAValidFileOrARefusal) {
    write_file(path("in.wav"), Audio{48000, 2, 0, {}});
    for (const char *out : {"out.wav", "out.aiff", "out.ogg"}) {
        const ToolRun r = run({path("in.wav"), path(out), "--zoom", "2", "--quiet"});
        EXPECT_EQ(r.code, 0) << out << ": " << r.err;
        EXPECT_EQ(read_file(path(out)).frames(), 0u) << out;
    }
    for (const char *out : {"out.flac", "out.mp3", "out.opus"}) {
        const std::set<std::string> before = listing();
        const ToolRun r = run({path("in.wav"), path(out), "--zoom", "2", "--quiet"});
        EXPECT_EQ(r.code, 1) << out;
        EXPECT_NE(r.err.find("no audio to write"), std::string::npos) << r.err;
        EXPECT_EQ(listing(), before) << out;
    }
}

// An output name of up to 255 bytes is legal; the temporary name beside it
// must be too, also when shortening it meets a multi-byte character.
TEST_F(ToolTest, LongOutputNames) {
    write_file(path("in.wav"), make_audio(16000, 2, 0.1, 23));
    for (const std::string &name : {std::string(251, 'a') + ".wav",
                                    std::string(236, 'b') + "\xc3\xa9\xc3\xa9" + ".wav"}) {
        const ToolRun r = run({path("in.wav"), path(name.c_str()), "--zoom", "2", "--quiet"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(fs::exists(path(name.c_str())));
    }
}

// A summary, help text or result that cannot be written fails the run;
// a summary that fails is caught before any output exists.
TEST_F(ToolTest, WriteErrorsOnStandardStreamsFail) {
    write_file(path("in.wav"), make_audio(16000, 2, 0.1, 24));
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    RunOptions to_full_err, to_full_out;
    to_full_err.stderr_fd = full;
    to_full_out.stdout_fd = full;
    EXPECT_EQ(run({path("in.wav"), path("out.wav"), "--zoom", "2"}, to_full_err).code, 1);
    EXPECT_EQ(listing(), std::set<std::string>{"in.wav"});
    const ToolRun help = run({"--help"}, to_full_out);
    EXPECT_EQ(help.code, 1);
    EXPECT_NE(help.err.find("write error on standard output"), std::string::npos) << help.err;
    close(full);
}

// "demo" with zoom options is an input file of that name.
TEST_F(ToolTest, InputNamedDemoIsAFile) {
    const Audio in = make_audio(16000, 2, 0.1, 25);
    write_file(path("demo"), in);
    RunOptions opt;
    opt.cwd = dir_;
    const ToolRun r = run({"demo", "out.wav", "--zoom", "1", "--quiet"}, opt);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(read_file(path("out.wav")).samples == in.samples);
    EXPECT_EQ(listing(), (std::set<std::string>{"demo", "out.wav"}));
}

// ---------------------------------------------------------------------------
// Several files, the version, tags and what the summary says.

// The same options for each file, each result what a single run gives; a
// file that fails is reported in one line and the others are still written.
TEST_F(ToolTest, OutDirZoomsEachFileAndReportsFailures) {
    const Audio a = make_audio(48000, 2, 0.3, 41), b = make_audio(32000, 2, 0.4, 42);
    write_file(path("a.wav"), a);
    write_file(path("b.flac"), b, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    std::ofstream(path("bad.wav")) << "not a sound file\n";
    fs::create_directory(dir_ / "out");
    const ToolRun r = run({path("bad.wav"), path("a.wav"), path("b.flac"), "--out-dir",
                           path("out"), "--zoom", "2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 5) << "two summaries, one error: " << r.err;
    EXPECT_NE(r.err.find("audiozoom: " + path("bad.wav") + ": "), std::string::npos) << r.err;
    std::set<std::string> written;
    for (const auto &e : fs::directory_iterator(dir_ / "out")) written.insert(e.path().filename());
    EXPECT_EQ(written, (std::set<std::string>{"a.wav", "b.flac"}));
    for (const auto &[name, in] : {std::pair{"a.wav", a}, std::pair{"b.flac", b}}) {
        const std::vector<int16_t> lib = library_output(in, 4.0f, constant2, kLatency);
        EXPECT_TRUE(read_file(dir_ / "out" / name).samples ==
                    std::vector<int16_t>(lib.begin() + 2 * kLatency, lib.end()))
            << name;
    }
    // All good: status 0; --type renames.
    const ToolRun ok = run({path("a.wav"), "--out-dir", path("out"), "--type", "flac", "--zoom", "2",
                            "--quiet"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(read_file(dir_ / "out" / "a.flac").frames(), a.frames());
}

TEST_F(ToolTest, VersionNamesTheLibraries) {
    const ToolRun r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("audiozoom 1.0.2 (lib_Tovelin_AudioZoom_v102; libsndfile", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("libavformat"), std::string::npos) << r.out;
}

// Title and artist survive into every type that holds them.
TEST_F(ToolTest, TagsAreKept) {
    const Audio in = make_audio(48000, 2, 0.2, 43);
    SF_INFO info{};
    info.samplerate = 48000, info.channels = 2, info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(path("tagged.flac").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_set_string(f, SF_STR_TITLE, "Talk in front");
    sf_set_string(f, SF_STR_ARTIST, "The talker");
    sf_writef_short(f, in.samples.data(), static_cast<sf_count_t>(in.frames()));
    sf_close(f);
    for (const char *out : {"out.wav", "out.flac", "out.ogg"}) {
        ASSERT_EQ(run({path("tagged.flac"), path(out), "--zoom", "2", "--quiet"}).code, 0) << out;
        SF_INFO oi{};
        SNDFILE *o = sf_open(path(out).c_str(), SFM_READ, &oi);
        ASSERT_NE(o, nullptr);
        const char *title = sf_get_string(o, SF_STR_TITLE), *artist = sf_get_string(o, SF_STR_ARTIST);
        EXPECT_STREQ(title ? title : "", "Talk in front") << out;
        EXPECT_STREQ(artist ? artist : "", "The talker") << out;
        sf_close(o);
    }
}

// 24-bit input becomes 16-bit: the summary says so, and a run at zoom 1 no
// longer claims the audio is unchanged.
TEST_F(ToolTest, SummarySaysWhatTheResultChanges) {
    write_file(path("in.wav"), make_audio(48000, 2, 0.2, 44), SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("24-bit input written as 16-bit"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("unchanged"), std::string::npos) << r.err;
    write_file(path("in16.wav"), make_audio(48000, 2, 0.2, 44));
    const ToolRun r16 = run({path("in16.wav"), path("out16.wav"), "--zoom", "1"});
    EXPECT_NE(r16.err.find("copied unchanged"), std::string::npos) << r16.err;
}

}  // namespace
