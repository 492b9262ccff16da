// Shared by the tests of the audiozoom tool: audio made and read with
// libsndfile, the library's own output computed in-process, and a fixture
// that runs the built tool as a separate process in a scratch directory.
#ifndef AZ_TESTS_TOOL_TEST_UTIL_H
#define AZ_TESTS_TOOL_TEST_UTIL_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>
#include <thread>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <functional>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

extern char **environ;

namespace aztool {

namespace fs = std::filesystem;

constexpr int kLatency = 768;

struct Audio {
    int rate = 0, channels = 0, format = 0;
    std::vector<int16_t> samples;  // interleaved
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// Seeded noise in every channel plus a common tone, so that both the centre
// and the ambience paths carry signal.
inline Audio make_audio(int rate, int channels, double seconds, uint32_t seed) {
    Audio a{rate, channels, 0, {}};
    const std::size_t frames = static_cast<std::size_t>(seconds * rate) + 77;  // off the 256 grid
    aztest::Rng rng(seed);
    for (std::size_t i = 0; i < frames; ++i) {
        const double tone =
            6000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate);
        for (int ch = 0; ch < channels; ++ch)
            a.samples.push_back(static_cast<int16_t>(std::lround(tone) + (rng.i16() >> 3)));
    }
    return a;
}

inline void write_file(const fs::path &path, const Audio &a,
                int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.samplerate = a.rate;
    info.channels = a.channels;
    info.format = format;
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const sf_count_t frames = static_cast<sf_count_t>(a.frames());
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
        // Float files hold full scale as 1.0; libsndfile would store shorts unscaled.
        std::vector<float> v(a.samples.begin(), a.samples.end());
        for (float &x : v) x /= 32768.0f;
        ASSERT_EQ(sf_writef_float(f, v.data(), frames), frames);
    } else {
        ASSERT_EQ(sf_writef_short(f, a.samples.data(), frames), frames);
    }
    sf_close(f);
}

inline Audio read_file(const fs::path &path) {
    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    Audio a;
    if (f == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return a;
    }
    a.rate = info.samplerate;
    a.channels = info.channels;
    a.format = info.format;
    // In chunks: a streamed FLAC reports no length.
    std::vector<int16_t> chunk(static_cast<std::size_t>(4096 * info.channels));
    for (sf_count_t got; (got = sf_readf_short(f, chunk.data(), 4096)) > 0;)
        a.samples.insert(a.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(f);
    return a;
}

inline std::string read_text(const fs::path &path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The library's rate codes, written out independently of the tool.
inline int32_t rate_code(int rate) {
    switch (rate) {
    case 44100: return 1;
    case 32000: return 2;
    case 24000: return 3;
    case 22050: return 4;
    case 16000: return 5;
    default: return 0;
    }
}

// The library's output for `in` followed by `extra` frames of silence, in
// calls of 256 frames, the call starting at frame f run at zoom_at(f / rate).
inline std::vector<int16_t> library_output(const Audio &in, float zoom_max,
                                    const std::function<float(double)> &zoom_at, int extra) {
    std::vector<int16_t> src = in.samples, dst;
    src.resize(src.size() + 2 * static_cast<std::size_t>(extra), 0);
    dst.resize(src.size());
    aztest::reset_filter_memories();  // as in the tool's fresh process
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_Init(rate_code(in.rate), zoom_max), AZ_ZOOM_BELOW_ONE);
    for (std::size_t f = 0; f < src.size() / 2; f += 256) {
        const std::size_t n = std::min<std::size_t>(256, src.size() / 2 - f);
        Tovelin_AudioZoom_wrapper_SetPar(zoom_at(static_cast<double>(f) / in.rate));
        Tovelin_AudioZoom_wrapper_Exe(dst.data() + 2 * f, src.data() + 2 * f,
                                      static_cast<int32_t>(2 * n));
    }
    Tovelin_AudioZoom_wrapper_DeInit();
    return dst;
}

struct ToolRun {
    int code = -1;
    std::string out, err;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "az_tool_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        dir_ = root_ / "work";
        fs::create_directory(dir_);
        // A write to a FIFO whose reader died fails instead of ending the test.
        old_sigpipe_ = signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        signal(SIGPIPE, old_sigpipe_);
        fs::remove_all(root_);
    }

    // How a run is started and what happens while it runs.
    struct RunOptions {
        int stdout_fd = -1;                    // else the stdout file
        int stderr_fd = -1;                    // else the stderr file
        std::vector<int> closed;               // descriptors it starts with closed
        fs::path cwd;                          // its working directory, if not ours
        rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE of the tool
        std::vector<int> ignored;              // signals it starts with ignored
        std::function<void(pid_t)> during;     // runs while the tool does
    };

    // Runs the tool; a run still going after 60 s is killed and has code -1.
    ToolRun run(const std::vector<std::string> &args, const RunOptions &opt) {
        // AZ_TOOL_WRAPPER (words separated by spaces) runs the tool under
        // another program, as the valgrind test does.
        std::vector<std::string> all;
        if (const char *wrapper = std::getenv("AZ_TOOL_WRAPPER")) {
            std::istringstream words(wrapper);
            for (std::string w; words >> w;) all.push_back(w);
        }
        all.push_back(AUDIOZOOM_EXE);
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = root_ / "stdout", err = root_ / "stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = opt.stdout_fd >= 0 ? opt.stdout_fd
                                             : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(opt.stderr_fd >= 0 ? opt.stderr_fd : e, 2);
            for (int fd : opt.closed) close(fd);
            if (!opt.cwd.empty() && chdir(opt.cwd.c_str()) != 0) _exit(126);
            const rlimit no_core{0, 0}, fsize{opt.file_size_limit, opt.file_size_limit};
            setrlimit(RLIMIT_CORE, &no_core);
            setrlimit(RLIMIT_FSIZE, &fsize);
            signal(SIGPIPE, SIG_DFL);  // the test process ignores it (see SetUp)
            for (int sig : opt.ignored) signal(sig, SIG_IGN);
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        ToolRun r;
        if (pid < 0) return r;
        if (opt.during) opt.during(pid);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the tool did not finish within 60 s";
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = read_text(out);
        r.err = read_text(err);
        if (opt.stderr_fd >= 0) r.err.clear();
        return r;
    }
    ToolRun run(const std::vector<std::string> &args) { return run(args, RunOptions{}); }

    std::string path(const char *name) const { return (dir_ / name).string(); }

    // Names in the work directory: a failed run must leave no temporary file.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto &e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }

    // Waits (up to 20 s) for the tool's temporary file beside OUT holding at
    // least min_bytes; returns its path, or an empty path.
    fs::path wait_for_temp(std::uintmax_t min_bytes = 0) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code ec;
            for (const auto &e : fs::directory_iterator(dir_, ec))
                if (e.path().filename().string().find(".audiozoom-") != std::string::npos &&
                    fs::file_size(e.path(), ec) >= min_bytes && !ec)
                    return e.path();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no temporary file appeared";
        return {};
    }

    fs::path root_, dir_;
    sighandler_t old_sigpipe_ = SIG_DFL;
};

// Test names from the cases' own names.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case> &p) {
    return p.param.name;
}

}  // namespace aztool

#endif  // AZ_TESTS_TOOL_TEST_UTIL_H
