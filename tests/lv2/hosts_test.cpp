// The plug-in in real hosts, run as separate processes with LV2_PATH on the
// build tree: FFmpeg's lv2 filter (1024-frame calls) and lilv's lv2apply (one
// frame per call) zoom a generated stereo file, and the result
// equals the library's own output for the same input and zoom, bit for bit.
// Neither host compensates the reported latency: both write the library's
// delayed stream (768 frames late, first 512 frames zero) cut to the input's
// length. Two instances run in one FFmpeg graph. The bundle's Turtle passes
// the LV2 validator.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "lv2_test_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLatency = tovelin::AudioZoom::latency_frames;

// A fresh directory for one test's files, removed afterwards.
struct TempDir {
    fs::path path = fs::temp_directory_path() /
                    ("az_lv2_hosts_" + std::to_string(getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Writes interleaved stereo as 16-bit PCM or as float (value / 32768).
void write_wav(const fs::path &path, const std::vector<int16_t> &v, int rate, bool as_float) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | (as_float ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const sf_count_t frames = static_cast<sf_count_t>(v.size() / 2);
    if (as_float) {
        std::vector<float> x(v.begin(), v.end());
        for (float &s : x) s /= 32768.0f;
        EXPECT_EQ(sf_writef_float(f, x.data(), frames), frames);
    } else {
        EXPECT_EQ(sf_writef_short(f, v.data(), frames), frames);
    }
    sf_close(f);
}

// Reads a stereo file back as 16-bit values: PCM as stored, float x 32768
// (each of which must be a whole 16-bit value for the comparison to hold).
std::vector<int16_t> read_wav(const fs::path &path, int rate) {
    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return {};
    }
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, rate);
    std::vector<int16_t> v(static_cast<std::size_t>(2 * info.frames));
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
        std::vector<float> x(v.size());
        EXPECT_EQ(sf_readf_float(f, x.data(), info.frames), info.frames);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float s = x[i] * 32768.0f;
            EXPECT_EQ(s, std::nearbyint(s)) << "value " << i << " is not a 16-bit value";
            v[i] = static_cast<int16_t>(s);
        }
    } else {
        EXPECT_EQ(sf_readf_short(f, v.data(), info.frames), info.frames);
    }
    sf_close(f);
    return v;
}

std::string read_text(const fs::path &path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a shell command with LV2_PATH on the build tree; output to log.
int run(const std::string &command, const fs::path &log) {
    const std::string line =
        "LV2_PATH='" AZ_LV2_PATH "' " + command + " >'" + log.string() + "' 2>&1 </dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expect_library_output(const std::vector<int16_t> &got, const std::vector<int16_t> &want) {
    ASSERT_EQ(got.size(), want.size());
    std::size_t first_difference = got.size();
    for (std::size_t i = 0; i < got.size() && first_difference == got.size(); ++i)
        if (got[i] != want[i]) first_difference = i;
    EXPECT_EQ(first_difference, got.size()) << "first difference at frame " << first_difference / 2;
    // The comparison is not between two silences.
    EXPECT_TRUE(std::all_of(got.begin(), got.begin() + 2 * 512, [](int16_t s) { return s == 0; }));
    EXPECT_NE(got[2 * kLatency + 1], 0);
    EXPECT_GT(std::count_if(got.begin(), got.end(), [](int16_t s) { return s != 0; }),
              static_cast<long>(got.size() / 2));
}

// The README's commands: 16-bit WAV in and out (FFmpeg's conversions to and
// from float, x / 32768 and back rounded, are exact on 16-bit values). The
// plain filter leaves the latency in; with apad before it and atrim after,
// the output is aligned with the input, as the library's stream with its
// drained tail and the first 768 frames dropped.
TEST(Lv2Hosts, FfmpegFilterGivesTheLibrarysOutput) {
    if (std::string(AZ_FFMPEG).empty()) GTEST_SKIP() << "ffmpeg not found";
    TempDir dir;
    const auto in = azlv2::scene(24000 + 77, 48000, 51);
    write_wav(dir.path / "in.wav", in, 48000, false);
    auto ffmpeg = [&](const std::string &filters) {
        const std::string command = std::string(AZ_FFMPEG) + " -nostdin -hide_banner -y -i '" +
                                    (dir.path / "in.wav").string() + "' -af '" + filters +
                                    "' -c:a pcm_s16le '" + (dir.path / "out.wav").string() + "'";
        EXPECT_EQ(run(command, dir.path / "log"), 0) << read_text(dir.path / "log");
        return read_wav(dir.path / "out.wav", 48000);
    };
    expect_library_output(ffmpeg(R"(lv2=p=urn\\:tovelin\\:audiozoom:c=amount=0.5)"),
                          azlv2::library_output(in, 48000, 4.0f, azlv2::zoom_of_amount(0.5f, 4.0f)));

    tovelin::AudioZoom az(48000, 3.0f);
    az.set_zoom(3.0f);
    std::vector<int16_t> stream(in.size() + 2 * kLatency);
    az.process(in, std::span(stream).first(in.size()));
    az.drain(std::span(stream).subspan(in.size()));
    stream.erase(stream.begin(), stream.begin() + 2 * kLatency);
    const std::string aligned = "apad=pad_len=768,"
                                R"(lv2=p=urn\\:tovelin\\:audiozoom:c=amount=1|zoom_max=3,)"
                                "atrim=start_sample=768";
    EXPECT_EQ(ffmpeg(aligned), stream);
}

// Two lv2 filters in one FFmpeg graph: two audio streams (two cameras of one
// shoot) zoomed side by side at different positions and rates, and the same
// effect twice in one chain; each output is the library's own.
TEST(Lv2Hosts, FfmpegRunsTwoInstancesInOneGraph) {
    if (std::string(AZ_FFMPEG).empty()) GTEST_SKIP() << "ffmpeg not found";
    TempDir dir;
    const auto a = azlv2::scene(9600 + 5, 48000, 53), b = azlv2::scene(8820 + 3, 44100, 54);
    write_wav(dir.path / "a.wav", a, 48000, false);
    write_wav(dir.path / "b.wav", b, 44100, false);
    const std::string amount = R"(lv2=p=urn\\:tovelin\\:audiozoom:c=amount=)";
    const float half = azlv2::zoom_of_amount(0.5f, 4.0f);
    const std::string side_by_side =
        std::string(AZ_FFMPEG) + " -nostdin -hide_banner -y -i '" + (dir.path / "a.wav").string() + "' -i '" +
        (dir.path / "b.wav").string() + "' -filter_complex '[0:a]" + amount + "1[za];[1:a]" + amount +
        "0.5[zb]' -map '[za]' -c:a pcm_s16le '" + (dir.path / "za.wav").string() +
        "' -map '[zb]' -c:a pcm_s16le '" + (dir.path / "zb.wav").string() + "'";
    ASSERT_EQ(run(side_by_side, dir.path / "log"), 0) << read_text(dir.path / "log");
    expect_library_output(read_wav(dir.path / "za.wav", 48000), azlv2::library_output(a, 48000, 4.0f, 4.0f));
    expect_library_output(read_wav(dir.path / "zb.wav", 44100), azlv2::library_output(b, 44100, 4.0f, half));

    const std::string chained = std::string(AZ_FFMPEG) + " -nostdin -hide_banner -y -i '" +
                                (dir.path / "a.wav").string() + "' -af '" + amount + "1," + amount +
                                "0.5' -c:a pcm_s16le '" + (dir.path / "zz.wav").string() + "'";
    ASSERT_EQ(run(chained, dir.path / "log"), 0) << read_text(dir.path / "log");
    const std::vector<int16_t> twice =
        azlv2::library_output(azlv2::library_output(a, 48000, 4.0f, 4.0f), 48000, 4.0f, half);
    const std::vector<int16_t> got = read_wav(dir.path / "zz.wav", 48000);
    EXPECT_EQ(got, twice);
    EXPECT_NE(got[2 * (2 * kLatency) + 1], 0);  // two latencies, then audio
}

// lv2apply writes the input's format; float files keep the samples exact
// (libsndfile would scale float to 16-bit PCM by 32767).
TEST(Lv2Hosts, Lv2applyGivesTheLibrarysOutput) {
    if (std::string(AZ_LV2APPLY).empty()) GTEST_SKIP() << "lv2apply not found";
    TempDir dir;
    const auto in = azlv2::scene(11025 + 77, 44100, 52);
    write_wav(dir.path / "in.wav", in, 44100, true);
    const std::string command = std::string(AZ_LV2APPLY) + " -i '" +
                                (dir.path / "in.wav").string() + "' -o '" +
                                (dir.path / "out.wav").string() +
                                "' -c amount 0.5 -c zoom_max 3 urn:tovelin:audiozoom";
    ASSERT_EQ(run(command, dir.path / "log"), 0) << read_text(dir.path / "log");
    expect_library_output(read_wav(dir.path / "out.wav", 44100),
                          azlv2::library_output(in, 44100, 3.0f, azlv2::zoom_of_amount(0.5f, 3.0f)));
}

TEST(Lv2Hosts, TurtlePassesTheValidator) {
    if (std::string(AZ_LV2_VALIDATE).empty()) GTEST_SKIP() << "lv2_validate not found";
    TempDir dir;
    const std::string bundle = AZ_LV2_BUNDLE;
    const std::string command = std::string(AZ_LV2_VALIDATE) + " '" + bundle + "/manifest.ttl' '" +
                                bundle + "/audiozoom.ttl' '" + bundle + "/presets.ttl'";
    EXPECT_EQ(run(command, dir.path / "log"), 0) << read_text(dir.path / "log");
    const std::string log = read_text(dir.path / "log");
    EXPECT_NE(log.find("Found 0 errors"), std::string::npos) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
}

// What a host lists (lilv, as Ardour, Carla and Audacity read it): the
// maintainer as the author, both presets, the stereo groups, the amount's
// range.
TEST(Lv2Hosts, Lv2infoListsAuthorPresetsAndStereoGroups) {
    if (std::string(AZ_LV2INFO).empty()) GTEST_SKIP() << "lv2info not found";
    TempDir dir;
    const std::string command = std::string(AZ_LV2INFO) + " urn:tovelin:audiozoom";
    ASSERT_EQ(run(command, dir.path / "log"), 0) << read_text(dir.path / "log");
    const std::string text = read_text(dir.path / "log");
    for (const char *pattern :
         {R"(Author: +Tovelin\n)",
          // lilv lists presets in no fixed order
          R"(Presets: *\n\s+(Gentle\n\s+Strong|Strong\n\s+Gentle)\n)",
          R"(Symbol: +in_left\n\s+Name: +In left\n\s+Group: +urn:tovelin:audiozoom#in\n\s+Designation: +\S+port-groups#left)",
          R"(Symbol: +out_right\n\s+Name: +Out right\n\s+Group: +urn:tovelin:audiozoom#out\n\s+Designation: +\S+port-groups#right)",
          R"(Symbol: +amount\n\s+Name: +Amount\n\s+Minimum: +0\.0+\n\s+Maximum: +1\.0+\n\s+Default: +0\.0+\n)"})
        EXPECT_TRUE(std::regex_search(text, std::regex(pattern))) << pattern << "\n" << text;
}

// The bundle's metadata as the Turtle states it, read back by sordi (the
// project, its licence, the versions from the build) where sordi exists.
TEST(Lv2Hosts, MetadataNamesLicenceProjectAndVersion) {
    TempDir dir;
    const std::string bundle = AZ_LV2_BUNDLE;
    const std::string command = "sordi -i turtle -o ntriples 'file://" + bundle + "/audiozoom.ttl'";
    if (run("command -v sordi", dir.path / "which") != 0) GTEST_SKIP() << "sordi not found";
    ASSERT_EQ(run(command, dir.path / "nt"), 0) << read_text(dir.path / "nt");
    const std::string nt = read_text(dir.path / "nt");
    const std::string plugin = "<urn:tovelin:audiozoom> ";
    for (const std::string &triple :
         {plugin + "<http://usefulinc.com/ns/doap#license> <http://spdx.org/licenses/BSD-2-Clause>",
          plugin + "<http://lv2plug.in/ns/lv2core#project> <urn:tovelin:audiozoom#project>",
          plugin + "<http://lv2plug.in/ns/lv2core#minorVersion> \"" + std::to_string(AZ_VERSION_MINOR),
          plugin + "<http://lv2plug.in/ns/lv2core#microVersion> \"" + std::to_string(AZ_VERSION_PATCH),
          std::string("<urn:tovelin:audiozoom#project> <http://usefulinc.com/ns/doap#maintainer> "
                      "<urn:tovelin:audiozoom#maintainer>")})
        EXPECT_NE(nt.find(triple), std::string::npos) << triple << "\n" << nt;
}

}  // namespace
