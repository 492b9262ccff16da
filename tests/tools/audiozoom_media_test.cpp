// The audiozoom tool on containers and pipes: clips made here with FFmpeg's
// command-line tool (its test video and a stereo scene), the results
// inspected with it and compared with the library's own output.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tool_test_util.h"

namespace {

using namespace aztool;
namespace fs = std::filesystem;

// Runs a shell command; returns its exit status (-1 if it did not exit).
int shell(const std::string &cmd) {
    const int rc = std::system(("bash -c '" + cmd + "' 2>/dev/null").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// What a shell command prints, trailing newline removed.
std::string shell_output(const std::string &cmd) {
    std::string out;
    if (FILE *p = popen(("bash -c '" + cmd + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

const std::string kFfmpeg = "ffmpeg -nostdin -v error -y ";

// One ffprobe field of the first stream of a kind ("a", "v").
std::string probe(const fs::path &file, const char *stream, const char *entry) {
    return shell_output("ffprobe -v error -select_streams " + std::string(stream) +
                        ":0 -show_entries " + entry + " -of csv=p=0 " + file.string());
}

// The lag (in frames, within +-max_lag) at which b best matches a, over the
// left channel.
int best_lag(const Audio &a, const Audio &b, int max_lag) {
    const long n = static_cast<long>(std::min(a.frames(), b.frames()));
    int best = 0;
    double best_dot = -1e300;
    for (int lag = -max_lag; lag <= max_lag; ++lag) {
        double dot = 0.0;
        for (long i = std::max(0L, -static_cast<long>(lag)); i < n && i + lag < n; ++i)
            dot += static_cast<double>(a.samples[2 * i]) * b.samples[2 * (i + lag)];
        if (dot > best_dot) best_dot = dot, best = lag;
    }
    return best;
}

// The tool's expected result for `in` at zoom 2 (latency compensated).
std::vector<int16_t> zoomed_2(const Audio &in) {
    const std::vector<int16_t> lib = library_output(
        in, 4.0f, [](double) { return 2.0f; }, kLatency);
    return {lib.begin() + 2 * kLatency, lib.end()};
}

class ToolMedia : public ToolTest {
protected:
    // A 2-second 160x120 test video with the scene `a` as its audio, in the
    // codec named; extra: more ffmpeg output options.
    fs::path make_clip(const char *name, const Audio &a, const std::string &acodec,
                       const std::string &extra = "") {
        write_file(path("scene.wav"), a);
        const fs::path clip = path(name);
        EXPECT_EQ(shell(kFfmpeg + "-f lavfi -i testsrc=size=160x120:rate=25 -i " + path("scene.wav") +
                        " -map 0:v -map 1:a -t 2 -c:v libx264 -preset ultrafast -g 10 -c:a " +
                        acodec + " " + extra + " " + clip.string()),
                  0);
        fs::remove(path("scene.wav"));
        return clip;
    }
    // The audio of a media file decoded to 16-bit WAV and read.
    Audio decoded(const fs::path &file) {
        const fs::path wav = root_ / "decoded.wav";
        EXPECT_EQ(shell(kFfmpeg + "-i " + file.string() + " -map 0:a:0 -c:a pcm_s16le " + wav.string()), 0);
        return read_file(wav);
    }
    // Size and MD5 of every video packet, in order (the time base may
    // differ between containers).
    std::string video_md5(const fs::path &file) {
        std::istringstream lines(
            shell_output(kFfmpeg + "-i " + file.string() + " -map 0:v -c copy -f framemd5 -"));
        std::string packets;
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("#")) packets += line.substr(line.rfind(',', line.rfind(',') - 1)) + "\n";
        EXPECT_FALSE(packets.empty());
        return packets;
    }
};

// A lossless audio stream gives bit for bit what the WAV path gives; the
// video is copied packet for packet. FLAC has no place in MP4, so ALAC takes
// it there; 24-bit PCM is written as 16 bits and said so.
struct LosslessCase {
    const char *name, *clip, *acodec, *out, *out_codec;
};
void PrintTo(const LosslessCase &c, std::ostream *os) { *os << c.name; }

class ToolLossless : public ToolMedia, public ::testing::WithParamInterface<LosslessCase> {};

TEST_P(ToolLossless, EqualsTheWavPath) {
    const LosslessCase &c = GetParam();
    const Audio scene = make_audio(48000, 2, 2.0, 31);
    const fs::path clip = make_clip(c.clip, scene, c.acodec);
    const ToolRun r = run({clip.string(), path(c.out), "--zoom", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("1 other stream copied unchanged"), std::string::npos) << r.err;
    EXPECT_EQ(probe(path(c.out), "a", "stream=codec_name"), c.out_codec);
    const Audio out = decoded(path(c.out));
    EXPECT_TRUE(out.samples == zoomed_2(decoded(clip)));
    EXPECT_EQ(video_md5(path(c.out)), video_md5(clip));
    if (std::string(c.acodec) == "pcm_s24le") {
        EXPECT_NE(r.err.find("24-bit input written as 16-bit"), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolLossless,
    ::testing::Values(LosslessCase{"FlacInMkv", "clip.mkv", "flac", "out.mkv", "flac"},
                      LosslessCase{"Pcm24InMov", "clip.mov", "pcm_s24le", "out.mov", "pcm_s16le"},
                      LosslessCase{"FlacInMkvToMp4", "clip.mkv", "flac", "out.mp4", "alac"}),
    case_name<LosslessCase>);

// MP4 with AAC, a rotated video, a title, a chapter and audio that starts
// 0.5 s in: video packets identical, rotation, title and chapter kept, the
// audio's start equal, its length within one AAC frame (1024 frames), and
// no lag against the tool's result for the decoded audio.
TEST_F(ToolMedia, Mp4WithAacKeepsEverythingButTheAudio) {
    std::ofstream(path("meta.txt")) << ";FFMETADATA1\ntitle=Talk in front\n[CHAPTER]\nTIMEBASE=1/1000\n"
                                       "START=0\nEND=1500\ntitle=First\n";
    const Audio scene = make_audio(48000, 2, 2.0, 32);
    make_clip("plain.mp4", scene, "aac -b:a 160k", "-af \"adelay=500|500:all=1\"");
    const fs::path clip = path("clip.mp4");
    ASSERT_EQ(shell(kFfmpeg + "-i " + path("plain.mp4") + " -i " + path("meta.txt") +
                    " -map 0 -map_metadata 1 -map_chapters 1 -c copy -metadata:s:v:0 rotate=90 " +
                    clip.string()),
              0);
    const ToolRun r = run({clip.string(), path("out.mp4"), "--zoom", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    const fs::path out = path("out.mp4");

    EXPECT_EQ(video_md5(out), video_md5(clip));
    EXPECT_EQ(probe(out, "v", "stream_side_data=rotation"), "90");
    EXPECT_EQ(probe(out, "a", "format_tags=title"), "Talk in front");
    EXPECT_EQ(shell_output("ffprobe -v error -show_chapters -of csv=p=0 " + out.string()),
              shell_output("ffprobe -v error -show_chapters -of csv=p=0 " + clip.string()));
    EXPECT_EQ(probe(out, "a", "stream=codec_name"), "aac");
    EXPECT_EQ(probe(out, "a", "stream=start_time"), probe(clip, "a", "stream=start_time"));

    // The reference: the tool's own result for the clip's decoded audio.
    write_file(path("dec.wav"), decoded(clip));
    ASSERT_EQ(run({path("dec.wav"), path("ref.wav"), "--zoom", "2", "--quiet"}).code, 0);
    const Audio ref = read_file(path("ref.wav")), got = decoded(out);
    EXPECT_LE(std::abs(static_cast<long>(got.frames()) - static_cast<long>(ref.frames())), 1024);
    EXPECT_EQ(best_lag(ref, got, 1500), 0);
}

// A second audio stream and a subtitle track are copied packet for packet;
// the first stereo stream is zoomed, or the one --stream names (a mono one
// is refused with its channel count).
TEST_F(ToolMedia, OtherStreamsAreCopiedAndStreamChoosesTheAudio) {
    const Audio scene = make_audio(48000, 2, 2.0, 36);
    write_file(path("scene.wav"), scene);
    std::ofstream(path("subs.srt")) << "1\n00:00:00,000 --> 00:00:01,000\nHello\n";
    const fs::path clip = path("clip.mkv");
    ASSERT_EQ(shell(kFfmpeg + "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=r=48000 -i " +
                    path("scene.wav") + " -i " + path("subs.srt") +
                    " -map 0:v -map 1:a -map 2:a -map 3 -t 2 -c:v libx264 -preset ultrafast "
                    "-c:a flac -c:s srt " + clip.string()),
              0);
    const std::string packets_of_1 = "-map 0:1 -c copy -f framemd5 -";
    const ToolRun r = run({clip.string(), path("out.mkv"), "--zoom", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("(stream 2 of 4)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("3 other streams copied unchanged"), std::string::npos) << r.err;
    EXPECT_EQ(shell_output(kFfmpeg + "-i " + path("out.mkv") + " " + packets_of_1),
              shell_output(kFfmpeg + "-i " + clip.string() + " " + packets_of_1));
    EXPECT_EQ(probe(path("out.mkv"), "s", "stream=codec_name"), "subrip");
    const ToolRun mono = run({clip.string(), path("mono.mkv"), "--zoom", "2", "--stream", "1"});
    EXPECT_EQ(mono.code, 1);
    EXPECT_NE(mono.err.find("1 channel; audiozoom needs a stereo"), std::string::npos) << mono.err;
    const ToolRun video = run({clip.string(), path("v.mkv"), "--zoom", "2", "--stream", "0"});
    EXPECT_NE(video.err.find("stream 0 is not an audio stream"), std::string::npos) << video.err;
}

// A clip cut short (no index) or damaged in its audio fails with one line
// and leaves nothing behind.
TEST_F(ToolMedia, BrokenMp4FailsCleanly) {
    const fs::path clip = make_clip("clip.mp4", make_audio(48000, 2, 2.0, 33), "aac");
    const std::string bytes = read_text(clip);
    std::ofstream(path("cut.mp4"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::string damaged = bytes;
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 8000; ++i) damaged[i] = '\xff';
    std::ofstream(path("damaged.mp4"), std::ios::binary) << damaged;
    fs::remove(clip);
    for (const char *name : {"cut.mp4", "damaged.mp4"}) {
        const std::set<std::string> before = listing();
        const ToolRun r = run({path(name), path("out.mp4"), "--zoom", "2", "--quiet"});
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_EQ(r.err.rfind("audiozoom: " + path(name) + ": ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(listing(), before) << name;
    }
}

// Pipes both ways, as sox users expect: a FLAC, WAV or AIFF stream on
// standard input (no real length in its header: 0 total samples, sizes
// 0xFFFFFFFF or 0), the result on standard output in
// the type --type names; the summary stays on standard error.
struct PipeCase {
    const char *name;
    const char *feed;    // ffmpeg output options writing IN to a pipe
    const char *out;     // OUT ("-" or a file name)
    const char *type;    // --type, or ""
};
void PrintTo(const PipeCase &c, std::ostream *os) { *os << c.name; }

class ToolPipes : public ToolMedia, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(ToolPipes, CarryTheAudio) {
    const PipeCase &c = GetParam();
    const Audio in = make_audio(44100, 2, 0.5, 34);
    write_file(path("in.wav"), in);
    const bool to_stdout = std::string(c.out) == "-";
    const std::string result = to_stdout ? path("result") : path(c.out);
    const std::string type = *c.type ? std::string(" --type ") + c.type : "";
    const std::string cmd = kFfmpeg + "-i " + path("in.wav") + " " + c.feed + " - | " +
                            AUDIOZOOM_EXE + " - " + (to_stdout ? "-" : result) + type +
                            " --zoom 2 2>" + path("err") + (to_stdout ? " | cat >" + result : "");
    ASSERT_EQ(shell(cmd), 0) << read_text(path("err"));
    const std::string err = read_text(path("err"));
    EXPECT_NE(err.find("length unknown"), std::string::npos) << err;
    EXPECT_EQ(err.find("warning"), std::string::npos) << err;
    const Audio out = read_file(result);
    EXPECT_EQ(out.rate, 44100);
    EXPECT_TRUE(out.samples == zoomed_2(in));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolPipes,
    ::testing::Values(PipeCase{"FlacStreamToWavFile", "-f flac", "out.wav", ""},
                      PipeCase{"WavStreamToAiffFile", "-f wav", "out.aiff", ""},
                      PipeCase{"WavStreamToWavStream", "-f wav", "-", "wav"},
                      PipeCase{"FlacStreamToFlacStream", "-f flac", "-", "flac"},
                      PipeCase{"WavStreamToAiffStream", "-f wav", "-", "aiff"},
                      PipeCase{"AiffStreamToFlacStream", "-f aiff", "-", "flac"}),
    case_name<PipeCase>);

// A streamed file saved as it came (WAV sizes 0xFFFFFFFF, AIFF sizes 0, a
// FLAC of 0 total samples) is of unknown length, not truncated.
TEST_F(ToolMedia, StreamedFilesAreNotTruncated) {
    write_file(path("in.wav"), make_audio(48000, 2, 0.3, 35));
    for (const char *f : {"wav", "aiff", "flac"}) {
        const std::string saved = path((std::string("saved.") + f).c_str());
        ASSERT_EQ(shell(kFfmpeg + "-i " + path("in.wav") + " -f " + f + " - | cat >" + saved), 0);
        const ToolRun r = run({saved, path("out.aiff"), "--zoom", "2", "--quiet", "--force"});
        EXPECT_EQ(r.code, 0) << f << ": " << r.err;
        EXPECT_EQ(r.err, "") << f;
    }
}

// Rates outside the six: resampled to the nearest supported one and back,
// said so; at zoom 1 the result is the input but for the converters' error,
// with the same rate, length and timing.
TEST_F(ToolMedia, OtherRatesAreResampledAndBack) {
    for (const int rate : {8000, 11025, 96000}) {
        Audio in{rate, 2, 0, {}};
        for (int i = 0; i < rate / 2; ++i) {
            const auto v = static_cast<int16_t>(
                std::lround(12000.0 * std::sin(2.0 * M_PI * 300.0 * i / rate)));
            in.samples.insert(in.samples.end(), {v, v});
        }
        write_file(path("in.wav"), in);
        const ToolRun r = run({path("in.wav"), path("out.wav"), "--zoom", "1", "--force"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("resampled to"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("unchanged"), std::string::npos) << r.err;
        const Audio out = read_file(path("out.wav"));
        EXPECT_EQ(out.rate, rate);
        ASSERT_EQ(out.frames(), in.frames()) << rate;
        EXPECT_EQ(best_lag(in, out, 50), 0) << rate;
        double err = 0.0, sig = 0.0;
        for (std::size_t i = 2 * 1000; i < in.samples.size() - 2 * 1000; ++i)
            err += std::pow(in.samples[i] - out.samples[i], 2), sig += std::pow(in.samples[i], 2);
        EXPECT_GT(10.0 * std::log10(sig / err), 50.0) << rate;
    }
}

}  // namespace
