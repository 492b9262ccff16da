// The audiozoom element through GStreamer itself: the plugin is loaded from
// the build tree (GST_PLUGIN_PATH, with a private GST_REGISTRY), driven with
// GstHarness and, for the command-line cases, gst-launch-1.0 and
// gst-inspect-1.0. The expected output is the library's own, through the C++
// wrapper, aligned by the audiozoom tool's rule: the first 768 output frames
// dropped, 768 frames of silence fed at the end.
#include <gst/audio/audio.h>
#include <gst/check/gstharness.h>
#include <gst/controller/gstdirectcontrolbinding.h>
#include <gst/controller/gstinterpolationcontrolsource.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.hpp"

namespace {

using tovelin::AudioZoom;
constexpr std::size_t kLatency = AudioZoom::latency_frames;

std::string caps_at(int rate) {
    return "audio/x-raw,format=S16LE,channels=2,layout=interleaved,rate=" + std::to_string(rate);
}

GstClockTime frame_time(std::uint64_t frames, int rate) {
    return gst_util_uint64_scale_int(frames, GST_SECOND, rate);
}

// The buffers a test pushes: sizes in frames and the zoom of each.
struct Piece {
    std::size_t frames;
    float zoom;
};

// The library's output for the pieces, aligned to the input.
std::vector<int16_t> expected_output(const std::vector<int16_t> &in,
                                     const std::vector<Piece> &pieces, int rate, float zoom_max) {
    AudioZoom az(rate, zoom_max);
    std::vector<int16_t> out(in.size() + 2 * kLatency);
    std::size_t at = 0;
    for (const Piece &p : pieces) {
        az.set_zoom(tovelin::clamp_zoom(p.zoom, zoom_max));
        az.process(std::span(in).subspan(2 * at, 2 * p.frames),
                   std::span(out).subspan(2 * at, 2 * p.frames));
        at += p.frames;
    }
    az.drain(std::span(out).subspan(2 * at));
    return {out.begin() + 2 * kLatency, out.end()};
}

// Seeded buffer sizes from 0 to 2999 frames covering total frames: empty
// buffers, and buffers beyond one library call (2048 frames).
std::vector<Piece> random_pieces(std::size_t total, std::uint32_t seed, float zoom) {
    aztest::Rng r(seed);
    std::vector<Piece> pieces;
    for (std::size_t at = 0; at < total;) {
        const std::size_t n = std::min<std::size_t>(total - at, r.below(3000));
        pieces.push_back({n, zoom});
        at += n;
    }
    return pieces;
}

GstStaticPadTemplate any_src = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS,
                                                       GST_STATIC_CAPS_ANY);
GstStaticPadTemplate any_sink = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
                                                        GST_STATIC_CAPS_ANY);

class Harness {
public:
    // The harness starts the element at once, so zoom-max, which changes
    // only while it is stopped, is set before.
    explicit Harness(int rate, float zoom_max = 4.0f) : rate_(rate) {
        GstElement *e = gst_element_factory_make("audiozoom", nullptr);
        g_object_set(e, "zoom-max", static_cast<double>(zoom_max), nullptr);
        h_ = gst_harness_new_full(e, &any_src, "sink", &any_sink, "src");
        gst_object_unref(e);
        gst_element_set_bus(h_->element, bus_);
        gst_harness_set_src_caps_str(h_, caps_at(rate).c_str());
    }
    ~Harness() {
        gst_harness_teardown(h_);
        gst_object_unref(bus_);
    }
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    GstHarness *get() const { return h_; }
    GstElement *element() const { return h_->element; }
    GstBus *bus() const { return bus_; }

    // Pushes the pieces of in as buffers timed from start on.
    void push(const std::vector<int16_t> &in, const std::vector<Piece> &pieces,
              GstClockTime start = 0) {
        std::size_t at = 0;
        for (const Piece &p : pieces) {
            GstBuffer *b = p.frames == 0 ? gst_buffer_new()
                                         : gst_buffer_new_memdup(in.data() + 2 * at, 4 * p.frames);
            GST_BUFFER_PTS(b) = start + frame_time(at, rate_);
            GST_BUFFER_DURATION(b) = frame_time(at + p.frames, rate_) - frame_time(at, rate_);
            ASSERT_EQ(gst_harness_push(h_, b), GST_FLOW_OK);
            at += p.frames;
        }
    }

    // Pulls output buffers into out until it holds max_frames frames or no
    // more are waiting, and checks that they continue one timeline from
    // start: timestamps from frame counts at rate (0: the current one),
    // exact durations.
    void pull_into(std::vector<int16_t> &out, GstClockTime start, std::size_t max_frames,
                   int rate = 0) {
        if (rate == 0) rate = rate_;
        while (out.size() / 2 < max_frames) {
            GstBuffer *b = gst_harness_try_pull(h_);
            if (b == nullptr) break;
            const std::uint64_t before = out.size() / 2;
            GstMapInfo map;
            gst_buffer_map(b, &map, GST_MAP_READ);
            const auto *v = reinterpret_cast<const int16_t *>(map.data);
            out.insert(out.end(), v, v + map.size / 2);
            gst_buffer_unmap(b, &map);
            const std::uint64_t after = out.size() / 2;
            EXPECT_EQ(GST_BUFFER_PTS(b), start + frame_time(before, rate)) << "at frame " << before;
            EXPECT_EQ(GST_BUFFER_DURATION(b), frame_time(after, rate) - frame_time(before, rate));
            gst_buffer_unref(b);
        }
    }

    std::vector<int16_t> pull(GstClockTime start = 0) {
        std::vector<int16_t> out;
        pull_into(out, start, SIZE_MAX);
        return out;
    }

    // New caps at another rate; later buffers are timed at it.
    void set_rate(int rate) {
        rate_ = rate;
        gst_harness_set_src_caps_str(h_, caps_at(rate).c_str());
    }

    void eos() { ASSERT_TRUE(gst_harness_push_event(h_, gst_event_new_eos())); }

private:
    GstHarness *h_ = nullptr;
    GstBus *bus_ = gst_bus_new();
    int rate_;
};

// The first message of type on bus (an error or a warning) as text, or "".
std::string message_text(GstBus *bus, GstMessageType type) {
    GstMessage *m = gst_bus_pop_filtered(bus, type);
    if (m == nullptr) return "";
    GError *err = nullptr;
    if (type == GST_MESSAGE_ERROR)
        gst_message_parse_error(m, &err, nullptr);
    else
        gst_message_parse_warning(m, &err, nullptr);
    std::string text = err->message;
    g_error_free(err);
    gst_message_unref(m);
    return text;
}

class AudioZoomElement : public ::testing::Test {
protected:
    // The plugin from the build tree, a registry of the tests' own.
    static void SetUpTestSuite() {
        g_setenv("GST_PLUGIN_PATH", AZ_GST_PLUGIN_DIR, TRUE);
        g_setenv("GST_REGISTRY", AZ_GST_REGISTRY, TRUE);
#ifdef AZ_GST_SCAN_IN_PROCESS
        // Only this plugin is scanned, in this process: the system's plugins
        // would leak into the leak checker's report while being scanned.
        g_setenv("GST_REGISTRY_FORK", "no", TRUE);
        g_setenv("GST_PLUGIN_SYSTEM_PATH", "", TRUE);
#endif
        gst_init(nullptr, nullptr);
    }
    void SetUp() override {
        GstElementFactory *f = gst_element_factory_find("audiozoom");
        ASSERT_NE(f, nullptr) << "audiozoom not found: GST_PLUGIN_PATH should name the build tree";
        gst_object_unref(f);
    }
};

struct StreamCase {
    int rate;
    std::size_t frames;
    float zoom;
    float zoom_max;
};

// Random buffer sizes at constant zoom: bit for bit the library's output,
// every timestamp and duration on the input's timeline, the input's length.
TEST_F(AudioZoomElement, RandomBuffersEqualTheLibraryBitForBit) {
    const StreamCase cases[] = {{44100, 20000, 3.0f, 4.0f}, {16000, 9000, 2.0f, 2.5f},
                                {48000, 12000, 7.0f, 4.0f}, {22050, 500, 3.0f, 4.0f}};
    std::uint32_t seed = 1;
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.rate);
        const std::vector<int16_t> in = aztest::stereo_noise(c.frames, ++seed);
        const std::vector<Piece> pieces = random_pieces(c.frames, seed, c.zoom);
        Harness h(c.rate, c.zoom_max);
        g_object_set(h.element(), "zoom", static_cast<double>(c.zoom), nullptr);
        h.push(in, pieces);
        h.eos();
        const std::vector<int16_t> out = h.pull();
        EXPECT_EQ(out.size(), in.size());
        EXPECT_EQ(out, expected_output(in, pieces, c.rate, c.zoom_max));
    }
}

// A controller moves the zoom from 0.5 across 1.0 to 3.5: every buffer is
// processed at the control value of its timestamp, and the timeline holds.
TEST_F(AudioZoomElement, ControllerDrivesTheZoomPerBuffer) {
    constexpr int rate = 32000;
    constexpr std::size_t frames = 24000;
    const std::vector<int16_t> in = aztest::stereo_noise(frames, 21);
    std::vector<Piece> pieces = random_pieces(frames, 21, 0.0f);
    Harness h(rate);
    GstControlSource *cs = gst_interpolation_control_source_new();
    g_object_set(cs, "mode", GST_INTERPOLATION_MODE_LINEAR, nullptr);
    auto *tv = GST_TIMED_VALUE_CONTROL_SOURCE(cs);
    gst_timed_value_control_source_set(tv, 0, 0.5);
    gst_timed_value_control_source_set(tv, frame_time(frames, rate), 3.5);
    gst_object_add_control_binding(
        GST_OBJECT(h.element()),
        gst_direct_control_binding_new_absolute(GST_OBJECT(h.element()), "zoom", cs));
    std::size_t at = 0;
    for (Piece &p : pieces) {
        gdouble v = 0;
        ASSERT_TRUE(gst_control_source_get_value(cs, frame_time(at, rate), &v));
        p.zoom = static_cast<float>(v);
        at += p.frames;
    }
    ASSERT_LT(pieces.front().zoom, 1.0f);
    h.push(in, pieces);
    h.eos();
    EXPECT_EQ(h.pull(), expected_output(in, pieces, rate, 4.0f));
    gfloat last = 0;
    g_object_get(h.element(), "zoom", &last, nullptr);
    EXPECT_EQ(last, pieces.back().zoom);
    gst_object_unref(cs);
}

// A flush drops everything held: the stream after it is a fresh stream on
// its own timeline. A timestamp gap or a new rate drains the first stream
// completely before the second starts.
TEST_F(AudioZoomElement, FlushAndGapRestartTheStream) {
    constexpr int rate = 48000;
    const std::vector<int16_t> a = aztest::stereo_noise(5000, 31), b = aztest::stereo_noise(4000, 32);
    const std::vector<Piece> pa = random_pieces(5000, 31, 3.0f), pb = random_pieces(4000, 32, 3.0f);
    const GstClockTime later = 10 * GST_SECOND;
    {
        SCOPED_TRACE("flush");
        Harness h(rate);
        g_object_set(h.element(), "zoom", 3.0, nullptr);
        h.push(a, pa);
        h.pull();  // what came out before the seek
        ASSERT_TRUE(gst_harness_push_event(h.get(), gst_event_new_flush_start()));
        ASSERT_TRUE(gst_harness_push_event(h.get(), gst_event_new_flush_stop(TRUE)));
        GstSegment seg;
        gst_segment_init(&seg, GST_FORMAT_TIME);
        seg.start = seg.time = seg.position = later;
        ASSERT_TRUE(gst_harness_push_event(h.get(), gst_event_new_segment(&seg)));
        h.push(b, pb, later);
        h.eos();
        EXPECT_EQ(h.pull(later), expected_output(b, pb, rate, 4.0f));
    }
    {
        SCOPED_TRACE("gap");
        Harness h(rate);
        g_object_set(h.element(), "zoom", 3.0, nullptr);
        h.push(a, pa);
        h.push(b, pb, later);
        std::vector<int16_t> first;
        h.pull_into(first, 0, 5000);
        EXPECT_EQ(first, expected_output(a, pa, rate, 4.0f));
        h.eos();
        EXPECT_EQ(h.pull(later), expected_output(b, pb, rate, 4.0f));
    }
    {
        SCOPED_TRACE("new rate");
        Harness h(rate);
        g_object_set(h.element(), "zoom", 3.0, nullptr);
        h.push(a, pa);
        h.set_rate(22050);
        const GstClockTime next = frame_time(5000, rate);
        h.push(b, pb, next);
        std::vector<int16_t> first;
        h.pull_into(first, 0, 5000, rate);
        EXPECT_EQ(first, expected_output(a, pa, rate, 4.0f));
        h.eos();
        EXPECT_EQ(h.pull(next), expected_output(b, pb, 22050, 4.0f));
    }
}

// Empty buffers carry no audio, so whatever their timestamps (none, the
// start, far ahead, the past) the stream goes on as if they were not there:
// no drain, no restart, the one timeline.
TEST_F(AudioZoomElement, EmptyBuffersNeverRestartTheStream) {
    constexpr int rate = 48000;
    constexpr std::size_t frames = 24 * 1024;
    const std::vector<int16_t> in = aztest::stereo_noise(frames, 61);
    const std::vector<Piece> pieces(frames / 1024, Piece{1024, 3.0f});
    const GstClockTime stamps[] = {GST_CLOCK_TIME_NONE, 0, 1000 * GST_SECOND, 7 * GST_MSECOND};
    Harness h(rate);
    g_object_set(h.element(), "zoom", 3.0, nullptr);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        h.push(std::vector<int16_t>(in.begin() + 2048 * k, in.begin() + 2048 * (k + 1)),
               {pieces[k]}, frame_time(1024 * k, rate));
        GstBuffer *empty = gst_buffer_new();
        GST_BUFFER_PTS(empty) = stamps[k % std::size(stamps)];
        ASSERT_EQ(gst_harness_push(h.get(), empty), GST_FLOW_OK);
    }
    h.eos();
    EXPECT_EQ(h.pull(), expected_output(in, pieces, rate, 4.0f));
}

// Buffers cut anywhere in the byte stream, inside frames too (1 to 4999
// bytes, single bytes among them): every frame is processed once, in order,
// so the output is the uncut stream's. A stream that ends inside a frame
// says so with a warning.
TEST_F(AudioZoomElement, PartialFramesAreCarriedToTheNextBuffer) {
    constexpr int rate = 44100;
    constexpr std::size_t frames = 20000;
    const std::vector<int16_t> in = aztest::stereo_noise(frames, 62);
    const auto *bytes = reinterpret_cast<const guint8 *>(in.data());
    Harness h(rate);
    g_object_set(h.element(), "zoom", 2.5, nullptr);
    aztest::Rng r(62);
    for (std::size_t at = 0, k = 0; at < 4 * frames; ++k) {
        const std::size_t n = std::min<std::size_t>(4 * frames - at, k % 5 == 0 ? 1 + k % 3 : 1 + r.below(4999));
        GstBuffer *b = gst_buffer_new_memdup(bytes + at, n);
        GST_BUFFER_PTS(b) = frame_time(at / 4, rate);
        ASSERT_EQ(gst_harness_push(h.get(), b), GST_FLOW_OK);
        at += n;
    }
    const guint8 half_frame[2] = {1, 2};
    ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_new_memdup(half_frame, 2)), GST_FLOW_OK);
    h.eos();
    EXPECT_EQ(h.pull(), expected_output(in, {{frames, 2.5f}}, rate, 4.0f));
    EXPECT_NE(message_text(h.bus(), GST_MESSAGE_WARNING)
                  .find("the stream ended inside a frame: its last 2 bytes"),
              std::string::npos);
}

// 768 frames in time at the negotiated rate, added to upstream's latency,
// whatever the zoom.
TEST_F(AudioZoomElement, LatencyIs768FramesAtTheRate) {
    const struct {
        int rate;
        GstClockTime latency;
    } cases[] = {{16000, 48 * GST_MSECOND}, {44100, 17414966}, {48000, 16 * GST_MSECOND}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        Harness h(c.rate);
        EXPECT_EQ(gst_harness_query_latency(h.get()), c.latency);
        for (double zoom : {0.5, 1.0, 4.0}) {
            g_object_set(h.element(), "zoom", zoom, nullptr);
            EXPECT_EQ(gst_harness_query_latency(h.get()), c.latency) << zoom;
        }
        gst_harness_set_upstream_latency(h.get(), 5 * GST_MSECOND);
        EXPECT_EQ(gst_harness_query_latency(h.get()), c.latency + 5 * GST_MSECOND);
    }
}

TEST_F(AudioZoomElement, PropertiesHaveThePolicyRanges) {
    GstElement *e = gst_element_factory_make("audiozoom", nullptr);
    ASSERT_NE(e, nullptr);
    const struct {
        const char *name;
        float min, max, def;
        guint flag;
    } props[] = {{"zoom", 0.0f, 1000.0f, 1.0f, GST_PARAM_CONTROLLABLE},
                 {"zoom-max", tovelin::zoom_max_lowest, tovelin::zoom_max_highest, 4.0f,
                  GST_PARAM_MUTABLE_READY}};
    for (const auto &p : props) {
        GParamSpec *spec = g_object_class_find_property(G_OBJECT_GET_CLASS(e), p.name);
        ASSERT_NE(spec, nullptr) << p.name;
        ASSERT_EQ(G_PARAM_SPEC_VALUE_TYPE(spec), G_TYPE_FLOAT);
        const GParamSpecFloat *f = G_PARAM_SPEC_FLOAT(spec);
        EXPECT_EQ(f->minimum, p.min) << p.name;
        EXPECT_EQ(f->maximum, p.max) << p.name;
        EXPECT_EQ(f->default_value, p.def) << p.name;
        EXPECT_TRUE(spec->flags & p.flag) << p.name;
        EXPECT_NE(std::string(g_param_spec_get_blurb(spec)), "") << p.name;
    }
    gst_object_unref(e);
    // zoom-max holds while the element runs, with a warning that says so.
    Harness h(48000, 2.0f);
    g_object_set(h.element(), "zoom-max", 9.0, nullptr);
    gfloat zoom_max = 0;
    g_object_get(h.element(), "zoom-max", &zoom_max, nullptr);
    EXPECT_EQ(zoom_max, 2.0f);
    EXPECT_NE(message_text(h.bus(), GST_MESSAGE_WARNING).find("only be changed while"),
              std::string::npos);
}

// Formats outside interleaved stereo S16LE at the six rates are refused
// with an error that names the format and the fix.
TEST_F(AudioZoomElement, UnsupportedCapsFailWithAClearMessage) {
    const char *refused[] = {
        "audio/x-raw,format=S16LE,channels=1,layout=interleaved,rate=48000",
        "audio/x-raw,format=S16LE,channels=2,layout=interleaved,rate=8000",
        "audio/x-raw,format=F32LE,channels=2,layout=interleaved,rate=48000",
        "audio/x-raw,format=S16LE,channels=2,layout=non-interleaved,rate=44100"};
    for (const char *caps : refused) {
        SCOPED_TRACE(caps);
        GstHarness *h = gst_harness_new("audiozoom");
        GstBus *bus = gst_bus_new();
        gst_element_set_bus(h->element, bus);
        ASSERT_TRUE(gst_harness_push_event(h, gst_event_new_stream_start("refused")));
        // Sticky events are stored here and refused when data follows them.
        GstCaps *refused_caps = gst_caps_from_string(caps);
        gst_harness_push_event(h, gst_event_new_caps(refused_caps));
        gst_caps_unref(refused_caps);
        GstSegment seg;
        gst_segment_init(&seg, GST_FORMAT_TIME);
        gst_harness_push_event(h, gst_event_new_segment(&seg));
        EXPECT_EQ(gst_harness_push(h, gst_buffer_new_allocate(nullptr, 1024, nullptr)),
                  GST_FLOW_NOT_NEGOTIATED);
        const std::string text = message_text(bus, GST_MESSAGE_ERROR);
        EXPECT_NE(text.find("interleaved stereo S16LE"), std::string::npos) << text;
        EXPECT_NE(text.find("audioconvert ! audioresample"), std::string::npos) << text;
        gst_harness_teardown(h);
        gst_object_unref(bus);
    }
}

// The library keeps process-wide state: while one element is active, a
// second one fails to start and says why; it starts once the first stops.
// Four active elements at once, each pushed from a thread of its own (as
// four streaming threads would), each giving the library's output for its
// stream alone.
TEST_F(AudioZoomElement, SeveralActiveElementsOnThreads) {
    const StreamCase cases[] = {{48000, 20000, 3.0f, 4.0f},
                                {44100, 15000, 2.0f, 4.0f},
                                {16000, 9000, 6.0f, 8.0f},
                                {22050, 12000, 1.5f, 2.0f}};
    std::vector<std::unique_ptr<Harness>> harnesses;
    std::vector<std::vector<int16_t>> in, want, got(std::size(cases));
    std::vector<std::vector<Piece>> pieces;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const StreamCase &c = cases[k];
        harnesses.push_back(std::make_unique<Harness>(c.rate, c.zoom_max));
        g_object_set(harnesses.back()->element(), "zoom", static_cast<double>(c.zoom), nullptr);
        in.push_back(aztest::stereo_noise(c.frames, static_cast<std::uint32_t>(70 + k)));
        pieces.push_back(random_pieces(c.frames, static_cast<std::uint32_t>(80 + k), c.zoom));
        want.push_back(expected_output(in.back(), pieces.back(), c.rate, c.zoom_max));
    }
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        threads.emplace_back([&, k] {
            Harness &h = *harnesses[k];
            h.push(in[k], pieces[k]);
            h.eos();
            got[k] = h.pull();
        });
    }
    for (std::thread &t : threads) t.join();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(got[k], want[k]) << cases[k].rate << " Hz";
        EXPECT_EQ(message_text(harnesses[k]->bus(), GST_MESSAGE_ERROR), "");
    }
}

#if defined(AZ_GST_LAUNCH) && defined(AZ_GST_INSPECT)

// Runs a command line; returns its exit status and fills output with what it
// printed. A command still running after 60 s is stopped (exit status 124),
// so a pipeline that stalls instead of failing cannot hang the suite.
int run(const std::string &command, std::string *output = nullptr) {
    FILE *p = popen(("timeout -k 5 60 " + command + " 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    const int status = pclose(p);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write_wav(const std::string &path, int rate, const std::vector<int16_t> &samples,
               std::uint16_t channels = 2) {
    const auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::uint32_t bytes = static_cast<std::uint32_t>(2 * samples.size());
    std::ofstream f(path, std::ios::binary);
    f << "RIFF" << u32(36 + bytes) << "WAVEfmt " << u32(16) << u16(1) << u16(channels)
      << u32(rate) << u32(2u * channels * rate) << u16(2 * channels) << u16(16) << "data"
      << u32(bytes);
    f.write(reinterpret_cast<const char *>(samples.data()), bytes);
}

// The chunks of a RIFF/WAVE file by their ids.
std::map<std::string, std::string> wav_chunks(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> chunks;
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return chunks;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(s[at + 4 + i]);
        chunks[s.substr(at, 4)] = s.substr(at + 8, n);
        at += 8 + n + (n & 1);
    }
    return chunks;
}

// Each test writes its files into a directory of its own.
class CommandLine : public AudioZoomElement {
protected:
    void SetUp() override {
        AudioZoomElement::SetUp();
        std::string pattern = ::testing::TempDir() + "az_gst_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

// filesrc ! wavparse ! audiozoom zoom=3 ! wavenc ! filesink writes what the
// audiozoom tool writes: the same format chunk and the same sample data, the
// input's length. (wavenc adds an empty LIST/INFO chunk the tool does not.)
TEST_F(CommandLine, GstLaunchPipelineEqualsTheTool) {
#ifndef AZ_AUDIOZOOM_EXE
    GTEST_SKIP() << "the audiozoom tool is not built";
#else
    const std::string in = dir_ + "gst_in.wav", gst = dir_ + "gst_out.wav",
                      tool = dir_ + "gst_tool.wav";
    const std::vector<int16_t> samples = aztest::stereo_noise(30000, 41);
    write_wav(in, 44100, samples);
    std::string log;
    ASSERT_EQ(run(std::string(AZ_AUDIOZOOM_EXE) + " '" + in + "' '" + tool + "' --zoom 3 --force "
                  "--quiet", &log), 0) << log;
    ASSERT_EQ(run(std::string(AZ_GST_LAUNCH) + " -q filesrc location='" + in +
                  "' ! wavparse ! audiozoom zoom=3 ! wavenc ! filesink location='" + gst + "'",
                  &log), 0) << log;
    const auto g = wav_chunks(gst), t = wav_chunks(tool);
    ASSERT_TRUE(g.count("fmt ") && g.count("data")) << log;
    EXPECT_EQ(g.at("fmt "), t.at("fmt "));
    EXPECT_EQ(g.at("data").size(), 2 * samples.size());
    EXPECT_TRUE(g.at("data") == t.at("data"));
#endif
}

// One pipeline, two branches after a tee, each with its own queue (so its
// own streaming thread) and its own audiozoom at another position: each file
// holds the library's output for the input at its position, aligned.
TEST_F(CommandLine, GstLaunchTwoBranchesEachZoomed) {
    const std::string in = dir_ + "gst_in.wav", a = dir_ + "gst_a.wav", b = dir_ + "gst_b.wav";
    const std::vector<int16_t> samples = aztest::stereo_noise(25000, 45);
    write_wav(in, 48000, samples);
    std::string log;
    ASSERT_EQ(run(std::string(AZ_GST_LAUNCH) + " -q filesrc location='" + in + "' ! wavparse ! tee name=t " +
                      "t. ! queue ! audiozoom zoom=3 ! wavenc ! filesink location='" + a + "' " +
                      "t. ! queue ! audiozoom zoom=1.5 zoom-max=2 ! wavenc ! filesink location='" + b + "'",
                  &log),
              0)
        << log;
    const std::size_t frames = samples.size() / 2;
    for (const auto &[path, zoom, zoom_max] : {std::tuple{a, 3.0f, 4.0f}, std::tuple{b, 1.5f, 2.0f}}) {
        const std::vector<int16_t> want = expected_output(samples, {{frames, zoom}}, 48000, zoom_max);
        const std::string data = wav_chunks(path)["data"];
        ASSERT_EQ(data.size(), 2 * want.size()) << path << "\n" << log;
        EXPECT_EQ(std::memcmp(data.data(), want.data(), data.size()), 0) << path;
    }
}

// A mono 8000 Hz file fails with the element's message; the README's fix,
// audioconvert ! audioresample in front, plays it.
TEST_F(CommandLine, ConvertersInFrontTakeOtherFormats) {
    const std::string mono = dir_ + "gst_mono.wav";
    write_wav(mono, 8000, aztest::stereo_noise(2000, 43), 1);
    const std::string src = std::string(AZ_GST_LAUNCH) + " -q filesrc location='" + mono +
                            "' ! wavparse ! ";
    std::string log;
    EXPECT_NE(run(src + "audiozoom ! fakesink", &log), 0);
    EXPECT_NE(log.find("put audioconvert ! audioresample in front"), std::string::npos) << log;
    EXPECT_EQ(run(src + "audioconvert ! audioresample ! audiozoom zoom=2 ! fakesink", &log), 0)
        << log;
}

TEST_F(CommandLine, InspectShowsRangesAndDescriptions) {
    std::string text;
    ASSERT_EQ(run(std::string(AZ_GST_INSPECT) + " audiozoom", &text), 0) << text;
    for (const char *pattern :
         {R"(License +BSD\n)", R"(Origin URL +Unknown package origin\n)",
          R"(zoom +: Zoom position, 0 to zoom-max)", R"(controllable)",
          R"(Range: +0 - +1000 Default: +1 )", R"(zoom-max +: Zoom position of the full effect)",
          R"(changeable only in NULL or READY state)", R"(Range: +1\.2 - +1000 Default: +4 )",
          R"(rate: \{ \(int\)16000, \(int\)22050, \(int\)24000, \(int\)32000, \(int\)44100, \(int\)48000 \})"})
        EXPECT_TRUE(std::regex_search(text, std::regex(pattern))) << pattern;
}

#endif

}  // namespace
