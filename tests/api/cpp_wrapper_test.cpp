// The C++ wrapper and the front-end policy it carries: zoom_max range,
// constant latency, clean resume after pass-through, any number of live
// objects (the static library's build; the shared library's one-object rule
// is in cpp_wrapper_shared_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "checked_call/checked_call.h"
#include "test_util.h"
#include "tovelin_audiozoom.hpp"

namespace {

using aztest::stereo_noise;
using tovelin::AudioZoom;

// One call per (frames, zoom) step through the instance layer, as a host
// would drive the library directly.
struct Step {
    std::size_t frames;
    float zoom;
};

std::vector<int16_t> library_output(const std::vector<int16_t> &in, const std::vector<Step> &steps,
                                    float zoom_max) {
    auto inst = aztest::make_instance(0, zoom_max);
    std::vector<int16_t> out(in.size());
    std::size_t at = 0;
    for (const Step &s : steps) {
        Orvalis_AudioZoom_ZoomPosConfig(inst.get(), s.zoom);
        Orvalis_AudioZoom_Exe(inst.get(), in.data() + 2 * at, out.data() + 2 * at,
                              static_cast<int32_t>(2 * s.frames));
        at += s.frames;
    }
    return out;
}

std::vector<int16_t> wrapper_output(const std::vector<int16_t> &in, const std::vector<Step> &steps,
                                    float zoom_max, AudioZoom::Mode mode) {
    AudioZoom az(48000, zoom_max, mode);
    std::vector<int16_t> out(in.size());
    std::size_t at = 0;
    for (const Step &s : steps) {
        az.set_zoom(s.zoom);
        az.process(std::span(in).subspan(2 * at, 2 * s.frames),
                   std::span(out).subspan(2 * at, 2 * s.frames));
        at += s.frames;
    }
    return out;
}

TEST(CppWrapper, ZoomMaxRangeOfThePolicy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {1.1f, 1.19f, 0.0f, -4.0f, 1000.5f, 3.1e38f, nan, inf, -inf})
        EXPECT_THROW(AudioZoom(48000, bad), std::invalid_argument) << bad;
    for (float good : {1.2f, 4.0f, 1000.0f}) {
        AudioZoom az(48000, good);
        // Every position of the range has finite gains within the law's ends.
        // Every position of the range, as a processed stream sends it, has
        // finite gains within the law's ends.
        for (float z : {0.0f, 1.0f, 1.05f, 1.1f, 1.15f, good}) {
            const float p = tovelin::processed_zoom(z);
            const float c = getCenterGain(good, p), a = getAmbientGain(good, p);
            EXPECT_TRUE(c >= 1.0999f && c <= 4.0001f) << good << " " << z << " " << c;
            EXPECT_TRUE(a >= -1e-6f && a <= 1.0001f) << good << " " << z << " " << a;
        }
    }
    EXPECT_THROW(AudioZoom(44000, 4.0f), std::invalid_argument);
    AudioZoom az(48000, 4.0f);
    for (float bad : {-0.1f, 4.01f, nan}) EXPECT_THROW(az.set_zoom(bad), std::invalid_argument);
    EXPECT_THROW(az.set_zoom_max(3.1e38f), std::invalid_argument);
    EXPECT_EQ(tovelin::clamp_zoom(nan, 4.0f), 1.0f);
    EXPECT_EQ(tovelin::clamp_zoom(9.0f, 4.0f), 4.0f);
    EXPECT_EQ(tovelin::clamp_zoom(-1.0f, 4.0f), 0.0f);
    // zoom_max from a host: NaN keeps the fallback, the rest lands in range.
    EXPECT_EQ(tovelin::clamp_zoom_max(nan, 3.0f), 3.0f);
    EXPECT_EQ(tovelin::clamp_zoom_max(0.5f, 3.0f), 1.2f);
    EXPECT_EQ(tovelin::clamp_zoom_max(inf, 3.0f), 1000.0f);
    EXPECT_EQ(tovelin::clamp_zoom_max(7.5f, 3.0f), 7.5f);
}

TEST(CppWrapper, UnsupportedRateMessageShowsTheHostsRate) {
    try {
        AudioZoom az(96000, 4.0f);
        FAIL() << "96000 Hz accepted";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(std::string(e.what()), tovelin::unsupported_rate_message(96000));
        EXPECT_NE(std::string(e.what()).find("96000 Hz"), std::string::npos) << e.what();
    }
    // The rate as the host gave it: neither rounded to a supported rate nor
    // shown with digits the host did not give.
    for (const auto &[rate, shown] : {std::pair{44100.5, "rate 44100.5 Hz"},
                                      std::pair{47999.9999999, "rate 47999.9999999 Hz"},
                                      std::pair{48000.0000001, "rate 48000.0000001 Hz"},
                                      std::pair{8000.0, "rate 8000 Hz"}, std::pair{-1.0, "rate -1 Hz"}}) {
        const std::string text = tovelin::unsupported_rate_message(rate);
        EXPECT_NE(text.find(shown), std::string::npos) << text;
    }
    const std::string fractional = tovelin::unsupported_rate_message(44100.5);
    EXPECT_NE(fractional.find("16000, 22050, 24000, 32000, 44100 and 48000"), std::string::npos);
}

#if defined(TOVELIN_AUDIOZOOM_MULTI_INSTANCE)
// Built against the static library, any number of objects live at once,
// each giving exactly what it gives alone, in one thread or in several.
TEST(CppWrapper, ManyLiveObjectsEachAsALoneOne) {
    static_assert(!AudioZoom::one_instance_per_process);
    struct Stream {
        int rate;
        float zoom;
        AudioZoom::Mode mode;
    };
    const Stream streams[] = {{48000, 2.0f, AudioZoom::Mode::constant_latency},
                              {16000, 3.5f, AudioZoom::Mode::constant_latency},
                              {44100, 1.0f, AudioZoom::Mode::constant_latency},
                              {22050, 2.5f, AudioZoom::Mode::pass_through}};
    constexpr std::size_t n = std::size(streams);
    const std::vector<int16_t> in = stereo_noise(6000, 17);
    std::vector<std::vector<int16_t>> alone(n, std::vector<int16_t>(in.size()));
    for (std::size_t k = 0; k < n; ++k) {
        AudioZoom az(streams[k].rate, 4.0f, streams[k].mode);
        az.set_zoom(streams[k].zoom);
        az.process(in, alone[k]);
    }
    // The WebAssembly build has no threads: there the objects take turns only.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const std::vector<bool> threading = {false};
#else
    const std::vector<bool> threading = {false, true};
#endif
    for (const bool threaded : threading) {
        if (threaded && aztest::kCheckedAsmEntries) continue;  // az_concurrency_tests runs it
        std::vector<std::unique_ptr<AudioZoom>> objects;
        std::vector<std::vector<int16_t>> out(n, std::vector<int16_t>(in.size()));
        for (const Stream &s : streams) {
            objects.push_back(std::make_unique<AudioZoom>(s.rate, 4.0f, s.mode));
            objects.back()->set_zoom(s.zoom);
        }
        // Calls of 700 frames, the objects taking turns (or each in a thread).
        auto run = [&](std::size_t k, std::size_t from, std::size_t to) {
            const std::size_t end = std::min(to, in.size());
            if (from < end)
                objects[k]->process(std::span(in).subspan(from, end - from),
                                    std::span(out[k]).subspan(from, end - from));
        };
        if (threaded) {
            std::vector<std::thread> threads;
            for (std::size_t k = 0; k < n; ++k) threads.emplace_back([&, k] { run(k, 0, in.size()); });
            for (std::thread &t : threads) t.join();
        } else {
            for (std::size_t at = 0; at < in.size(); at += 1400)
                for (std::size_t k = 0; k < n; ++k) run(k, at, at + 1400);
        }
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(out[k], alone[k]) << k << (threaded ? " threads" : "");
    }
}
#endif

// A rate change restarts the stream at the new rate: the output equals a
// fresh object's at that rate, and an unsupported rate changes nothing.
TEST(CppWrapper, SetRateRestartsAtTheNewRate) {
    const std::vector<int16_t> in = stereo_noise(3000, 13);
    std::vector<int16_t> expected(in.size()), out(in.size());
    {
        AudioZoom fresh(22050, 4.0f);
        fresh.set_zoom(3.0f);
        fresh.process(in, expected);
    }
    AudioZoom az(48000, 4.0f);
    az.set_zoom(3.0f);
    az.process(in, out);  // leaves filter memories and held audio behind
    EXPECT_THROW(az.set_rate(44000), std::invalid_argument);
    EXPECT_EQ(az.rate_hz(), 48000);
    az.set_rate(22050);
    EXPECT_EQ(az.rate_hz(), 22050);
    az.process(in, out);
    EXPECT_EQ(out, expected);
}

// Constant latency: the wrapper's output is the library's own output with
// every position below 1.1 sent as 1.1, whatever the call sizes; the delay
// never changes when the zoom crosses 1.0.
TEST(CppWrapper, ConstantLatencyEqualsTheLibraryAcrossOne) {
    const std::vector<int16_t> in = stereo_noise(9100, 7);
    const std::vector<Step> steps = {{700, 1.0f}, {1, 3.0f}, {2047, 3.0f}, {900, 0.5f},
                                     {300, 1.5f}, {3000, 0.0f}, {100, 1.05f}, {2052, 4.0f}};
    std::vector<Step> sent = steps;
    for (Step &s : sent)
        if (s.zoom < 1.1f) s.zoom = 1.1f;
    aztest::reset_filter_memories();
    const std::vector<int16_t> expected = library_output(in, sent, 4.0f);
    aztest::reset_filter_memories();
    EXPECT_EQ(wrapper_output(in, steps, 4.0f, AudioZoom::Mode::constant_latency), expected);
    AudioZoom az(48000, 4.0f);
    az.set_zoom(0.5f);
    EXPECT_EQ(az.latency(), AudioZoom::latency_frames);
}

// Active, then a pause at zoom 1.0 with silent input, then active again on
// silence: the library alone replays what its pipeline held before the pause;
// the wrapper restarts the stream and outputs nothing of it.
TEST(CppWrapper, PassThroughResumesCleanly) {
    std::vector<int16_t> in = stereo_noise(6000, 11, 0);
    std::fill(in.begin() + 2 * 3000, in.end(), int16_t{0});
    const std::vector<Step> steps = {{3000, 3.0f}, {1000, 1.0f}, {2000, 3.0f}};
    const auto after_pause = [](const std::vector<int16_t> &out) {
        return std::vector<int16_t>(out.begin() + 2 * 4000, out.end());
    };
    const std::vector<int16_t> silence(2 * 2000, 0);
    aztest::reset_filter_memories();
    ASSERT_NE(after_pause(library_output(in, steps, 4.0f)), silence);  // the fault shown
    aztest::reset_filter_memories();
    const std::vector<int16_t> out = wrapper_output(in, steps, 4.0f, AudioZoom::Mode::pass_through);
    EXPECT_EQ(after_pause(out), silence);
    // The pause itself passed the (silent) input through untouched.
    EXPECT_TRUE(std::all_of(out.begin() + 2 * 3000, out.begin() + 2 * 4000,
                            [](int16_t v) { return v == 0; }));
}

TEST(CppWrapper, PassThroughModeCopiesUndelayedAndReportsNoLatency) {
    const std::vector<int16_t> in = stereo_noise(1000, 3);
    AudioZoom az(22050, 4.0f, AudioZoom::Mode::pass_through);
    std::vector<int16_t> out(in.size());
    az.process(in, out);
    EXPECT_EQ(out, in);
    EXPECT_EQ(az.latency(), 0);
    az.set_zoom(2.0f);
    EXPECT_EQ(az.latency(), AudioZoom::latency_frames);
}

// drain returns the frames still held: a stream plus its drain equals the
// same stream followed by latency_frames of silence.
TEST(CppWrapper, DrainGivesTheHeldTail) {
    const std::vector<int16_t> in = stereo_noise(2500, 5);
    std::vector<int16_t> padded = in;
    padded.resize(in.size() + 2 * AudioZoom::latency_frames, 0);
    aztest::reset_filter_memories();
    const std::vector<int16_t> expected =
        library_output(padded, {{padded.size() / 2, 2.5f}}, 4.0f);
    aztest::reset_filter_memories();
    AudioZoom az(48000, 4.0f);
    az.set_zoom(2.5f);
    std::vector<int16_t> out(padded.size());
    az.process(in, std::span(out).first(in.size()));
    az.drain(std::span(out).subspan(in.size()));
    EXPECT_EQ(out, expected);
    std::vector<int16_t> small(10);
    EXPECT_THROW(az.drain(small), std::invalid_argument);
}

}  // namespace
