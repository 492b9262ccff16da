// The LV2 plug-in loaded into this process as a host loads it (dlopen,
// lv2_descriptor), with the host's URID map and log features. The plug-in
// embeds its own copy of the library, so the reference outputs computed here
// with tovelin::AudioZoom (this test's copy) run beside it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "lv2_test_util.h"

namespace {

constexpr const char *kUri = "urn:tovelin:audiozoom";
constexpr int kLatency = 768;

// The host side of the log and URID map features: messages are collected,
// with a mark for those logged as errors.
struct HostFeatures {
    std::vector<std::string> uris;
    std::string log_text;
    int errors = 0;

    LV2_URID_Map map{this, &HostFeatures::map_uri};
    LV2_Log_Log log{this, &HostFeatures::log_printf, &HostFeatures::log_vprintf};
    LV2_Feature map_feature{LV2_URID__map, &map};
    LV2_Feature log_feature{LV2_LOG__log, &log};
    const LV2_Feature *features[3] = {&map_feature, &log_feature, nullptr};

    static LV2_URID map_uri(LV2_URID_Map_Handle h, const char *uri) {
        auto &uris = static_cast<HostFeatures *>(h)->uris;
        auto it = std::find(uris.begin(), uris.end(), uri);
        if (it == uris.end()) it = uris.insert(uris.end(), uri);
        return static_cast<LV2_URID>(it - uris.begin() + 1);
    }
    static int log_vprintf(LV2_Log_Handle h, LV2_URID type, const char *fmt, va_list ap) {
        auto &self = *static_cast<HostFeatures *>(h);
        char text[512];
        const int n = std::vsnprintf(text, sizeof text, fmt, ap);
        self.log_text += text;
        if (type == map_uri(h, LV2_LOG__Error)) ++self.errors;
        return n;
    }
    static int log_printf(LV2_Log_Handle h, LV2_URID type, const char *fmt, ...) {
        va_list ap;
        va_start(ap, fmt);
        const int n = log_vprintf(h, type, fmt, ap);
        va_end(ap);
        return n;
    }
};

const LV2_Descriptor *descriptor() {
    static const LV2_Descriptor *d = [] {
        void *lib = dlopen(AZ_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return static_cast<const LV2_Descriptor *>(nullptr);
        auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(lib, "lv2_descriptor"));
        return entry ? entry(0) : nullptr;
    }();
    return d;
}

// One plug-in instance with its ports connected to buffers owned here.
class Instance {
public:
    Instance(double rate, HostFeatures &host)
        : d_(descriptor()), h_(d_->instantiate(d_, rate, AZ_LV2_BUNDLE, host.features)) {
        if (h_ == nullptr) return;
        d_->connect_port(h_, 4, &amount);
        d_->connect_port(h_, 5, &zoom_max);
        d_->connect_port(h_, 6, &latency);
        if (d_->activate) d_->activate(h_);  // both are optional in LV2
    }
    ~Instance() {
        if (h_ == nullptr) return;
        if (d_->deactivate) d_->deactivate(h_);
        d_->cleanup(h_);
    }
    Instance(const Instance &) = delete;
    Instance &operator=(const Instance &) = delete;

    explicit operator bool() const { return h_ != nullptr; }

    // Runs `in` (interleaved 16-bit) through the plug-in in calls of the
    // given sizes, cycled; in_place connects each output to its input.
    std::vector<int16_t> run(const std::vector<int16_t> &in, const std::vector<uint32_t> &sizes,
                             bool in_place = false) {
        const std::size_t frames = in.size() / 2;
        std::vector<float> ch[2], out[2];
        for (int c = 0; c < 2; ++c) {
            for (std::size_t i = 0; i < frames; ++i)
                ch[c].push_back(static_cast<float>(in[2 * i + c]) / 32768.0f);
            out[c] = in_place ? std::vector<float>() : std::vector<float>(frames);
        }
        std::size_t at = 0;
        for (std::size_t k = 0; at < frames; ++k) {
            const std::size_t size = sizes[k % sizes.size()];
            const auto n = static_cast<uint32_t>(std::min(size, frames - at));
            for (int c = 0; c < 2; ++c) {
                d_->connect_port(h_, static_cast<uint32_t>(c), ch[c].data() + at);
                float *o = in_place ? ch[c].data() + at : out[c].data() + at;
                d_->connect_port(h_, static_cast<uint32_t>(2 + c), o);
            }
            d_->run(h_, n);
            EXPECT_EQ(latency, static_cast<float>(kLatency));
            at += n;
        }
        std::vector<int16_t> result(2 * frames);
        for (int c = 0; c < 2; ++c) {
            const std::vector<float> &o = in_place ? ch[c] : out[c];
            for (std::size_t i = 0; i < frames; ++i)
                result[2 * i + c] = static_cast<int16_t>(std::lround(o[i] * 32768.0f));
        }
        return result;
    }

    float amount = 0.0f, zoom_max = 4.0f, latency = -1.0f;

private:
    const LV2_Descriptor *d_;
    LV2_Handle h_;
};

TEST(Lv2Plugin, DescriptorNamesThePlugin) {
    ASSERT_NE(descriptor(), nullptr) << dlerror();
    EXPECT_STREQ(descriptor()->URI, kUri);
}

TEST(Lv2Plugin, OnlyTheSixRatesInstantiate) {
    ASSERT_NE(descriptor(), nullptr);
    for (int rate : {16000, 22050, 24000, 32000, 44100, 48000}) {
        HostFeatures host;
        Instance p(rate, host);
        ASSERT_TRUE(p) << rate << ": " << host.log_text;
        p.amount = 0.5f;
        p.run(aztest::stereo_noise(300, 5), {300});  // reports the latency
        EXPECT_EQ(host.log_text, "");
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double rate : {8000.0, 11025.0, 96000.0, 44100.5, 47999.9999999, 48000.0000001, 0.0,
                        -48000.0, 1e12, nan}) {
        HostFeatures host;
        Instance p(rate, host);
        EXPECT_FALSE(p) << rate;
        EXPECT_EQ(host.errors, 1) << rate;
        // The policy's message, with the rate as the host gave it.
        EXPECT_EQ(host.log_text,
                  "audiozoom.lv2: " + tovelin::unsupported_rate_message(rate) + "\n");
    }
    {
        HostFeatures host;
        Instance p(47999.9999999, host);
        EXPECT_NE(host.log_text.find("unsupported sampling rate 47999.9999999 Hz"), std::string::npos)
            << host.log_text;
    }
    // A host without features: the instantiation still fails cleanly (the
    // message goes to stderr).
    EXPECT_EQ(descriptor()->instantiate(descriptor(), 96000.0, AZ_LV2_BUNDLE, nullptr), nullptr);
}

// Audacity's pattern: one instance for the effect's dialog, a second one to
// apply it, and the first freed while the second goes on.
TEST(Lv2Plugin, SecondInstanceBesideTheFirst) {
    ASSERT_NE(descriptor(), nullptr);
    HostFeatures host;
    auto dialog = std::make_unique<Instance>(44100, host);
    Instance apply(44100, host);
    ASSERT_TRUE(*dialog) << host.log_text;
    ASSERT_TRUE(apply) << host.log_text;
    apply.amount = 1.0f;
    const auto in = azlv2::scene(8000, 44100, 17);
    const std::size_t half = in.size() / 2;
    std::vector<int16_t> out = apply.run(std::vector<int16_t>(in.begin(), in.begin() + half), {1024});
    dialog.reset();
    const std::vector<int16_t> rest = apply.run(std::vector<int16_t>(in.begin() + half, in.end()), {1024});
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(out, azlv2::library_output(in, 44100, 4.0f, 4.0f));
    EXPECT_EQ(host.errors, 0) << host.log_text;
}

// A DAW with eight tracks: eight live instances at different rates and
// amounts, run in turns of 512 frames or each on a thread of its own, each
// giving what it gives alone.
TEST(Lv2Plugin, EightInstancesInTurnsAndOnThreads) {
    ASSERT_NE(descriptor(), nullptr);
    constexpr std::size_t kTracks = 8, kFrames = 6000, kTurn = 512;
    const int rates[] = {16000, 22050, 24000, 32000, 44100, 48000};
    struct Track {
        int rate;
        float amount;
        std::vector<int16_t> in, alone;
    };
    std::vector<Track> tracks;
    for (std::size_t k = 0; k < kTracks; ++k) {
        const int rate = rates[k % std::size(rates)];
        const float amount = static_cast<float>(k) / (kTracks - 1);
        auto in = azlv2::scene(kFrames, rate, static_cast<uint32_t>(40 + k));
        auto alone = azlv2::library_output(in, rate, 4.0f, azlv2::zoom_of_amount(amount, 4.0f));
        tracks.push_back({rate, amount, std::move(in), std::move(alone)});
    }
    for (bool threaded : {false, true}) {
        HostFeatures host;
        std::vector<std::unique_ptr<Instance>> plugins;
        for (const Track &t : tracks) {
            plugins.push_back(std::make_unique<Instance>(t.rate, host));
            ASSERT_TRUE(*plugins.back()) << host.log_text;
            plugins.back()->amount = t.amount;
        }
        std::vector<std::vector<int16_t>> out(kTracks);
        auto turn = [&](std::size_t k, std::size_t from, std::size_t frames) {
            const auto &in = tracks[k].in;
            const auto part = plugins[k]->run(
                std::vector<int16_t>(in.begin() + 2 * from, in.begin() + 2 * (from + frames)), {kTurn});
            out[k].insert(out[k].end(), part.begin(), part.end());
        };
        if (threaded) {
            std::vector<std::thread> threads;
            for (std::size_t k = 0; k < kTracks; ++k) threads.emplace_back(turn, k, 0, kFrames);
            for (std::thread &t : threads) t.join();
        } else {
            for (std::size_t at = 0; at < kFrames; at += kTurn)
                for (std::size_t k = 0; k < kTracks; ++k) turn(k, at, std::min(kTurn, kFrames - at));
        }
        for (std::size_t k = 0; k < kTracks; ++k)
            EXPECT_EQ(out[k], tracks[k].alone) << "track " << k << (threaded ? " on threads" : " in turns");
        EXPECT_EQ(host.errors, 0) << host.log_text;
    }
}

// Whatever the host's block sizes, from single frames to more than the
// library takes in one call, the output is the library's own, bit for bit.
TEST(Lv2Plugin, OutputIsIndependentOfTheBlockSize) {
    ASSERT_NE(descriptor(), nullptr);
    const auto in = azlv2::scene(20000 + 77, 44100, 23);
    const auto expected = azlv2::library_output(in, 44100, 3.0f, azlv2::zoom_of_amount(0.75f, 3.0f));
    aztest::Rng rng(99);
    std::vector<uint32_t> random_sizes;
    for (int i = 0; i < 40; ++i) random_sizes.push_back(1 + rng.below(9000));
    const std::vector<std::vector<uint32_t>> patterns = {
        {1}, {7}, {255, 1, 2}, {2048}, {2049}, {4096}, {8192}, {12000}, random_sizes};
    HostFeatures host;
    for (const auto &sizes : patterns) {
        for (bool in_place : {false, true}) {
            Instance p(44100, host);
            ASSERT_TRUE(p) << host.log_text;
            p.amount = 0.75f;
            p.zoom_max = 3.0f;
            EXPECT_EQ(p.run(in, sizes, in_place), expected)
                << "first size " << sizes[0] << (in_place ? " in place" : "");
        }
    }
}

// Host values outside the ports' ranges, and a change of zoom_max while
// running, go through the shared policy: the plug-in's output equals the
// wrapper object's driven with the policy's clamp of zoom_max and the
// amount's position at the same calls.
TEST(Lv2Plugin, ControlsFollowTheFrontEndPolicy) {
    ASSERT_NE(descriptor(), nullptr);
    struct Step {
        float amount, zoom_max;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Step steps[] = {{0.7f, 4.0f}, {0.7f, 2.0f}, {0.2f, 2.0f},  {1.5f, 6.0f},
                          {nan, 6.0f},  {0.5f, nan},  {-2.0f, 0.1f}, {1.0f, 5000.0f}};
    const auto in = azlv2::scene(700 * std::size(steps), 48000, 31);
    HostFeatures host;
    std::vector<int16_t> got, want;
    {
        Instance p(48000, host);
        ASSERT_TRUE(p);
        for (std::size_t k = 0; k < std::size(steps); ++k) {
            p.amount = steps[k].amount;
            p.zoom_max = steps[k].zoom_max;
            const std::vector<int16_t> block(in.begin() + 1400 * k, in.begin() + 1400 * (k + 1));
            const auto out = p.run(block, {700});
            got.insert(got.end(), out.begin(), out.end());
        }
    }
    tovelin::AudioZoom az(48000, 4.0f);
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        const float m = tovelin::clamp_zoom_max(steps[k].zoom_max, az.zoom_max());
        az.set_zoom_max(m);
        az.set_zoom(azlv2::zoom_of_amount(steps[k].amount, m));
        std::vector<int16_t> out(1400);
        az.process(std::span(in).subspan(1400 * k, 1400), out);
        want.insert(want.end(), out.begin(), out.end());
    }
    EXPECT_EQ(got, want);
}

// The amount automated back and forth near 0, the least effect: the stream
// stays 768 frames late throughout (the latency port says so on every call),
// with no click and nothing from earlier. The tone's period divides 2 x 768,
// so audio that jumped by 768 frames (undelayed, or replayed) would be in
// antiphase with the output at a fixed amount near 0.
TEST(Lv2Plugin, AmountNearZeroKeepsTheDelayWithoutClicks) {
    ASSERT_NE(descriptor(), nullptr);
    const double tone_hz = 48000.0 / (2 * kLatency) * 15;  // 468.75 Hz: 7.5 periods in 768 frames
    const auto in = azlv2::scene(24000, 48000, 41, tone_hz, 8000.0, 6);
    const auto steady = azlv2::library_output(in, 48000, 4.0f, azlv2::zoom_of_amount(0.002f, 4.0f));
    HostFeatures host;
    Instance p(48000, host);
    ASSERT_TRUE(p);
    std::vector<int16_t> out;
    const float amounts[] = {0.0f, 0.005f, 0.0f, -1.0f, 0.004f, 0.0f, 0.002f, 0.005f, 0.0f};
    for (std::size_t at = 0, k = 0; at < in.size(); at += 2 * 480, ++k) {
        p.amount = amounts[k % std::size(amounts)];
        const std::vector<int16_t> block(in.begin() + at, in.begin() + at + 2 * 480);
        const auto o = p.run(block, {480});
        out.insert(out.end(), o.begin(), o.end());
    }
    int worst_error = 0, worst_step = 0, steady_step = 0;
    for (std::size_t i = 2 * 1536; i < out.size(); ++i) {
        worst_error = std::max(worst_error, std::abs(out[i] - steady[i]));
        worst_step = std::max(worst_step, std::abs(out[i] - out[i - 2]));
        steady_step = std::max(steady_step, std::abs(steady[i] - steady[i - 2]));
    }
    // Gains within a few percent of the steady ones: a jump would differ by
    // about twice the tone's amplitude.
    EXPECT_LT(worst_error, 1200);
    EXPECT_LT(worst_step, steady_step * 6 / 5);
}

}  // namespace
