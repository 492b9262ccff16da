// A small lilv host in the process, loading the bundle from the build tree,
// that follows Audacity's pattern: an instance for the effect's dialog, a
// second one to apply the effect, the second run while the first lives,
// then the first freed while the second goes on. The output equals the
// library's own for the same input and amount, bit for bit.
#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lv2_test_util.h"

namespace {

// The world with the bundle loaded, and the plug-in's port indices.
struct Host {
    LilvWorld *world = lilv_world_new();
    const LilvPlugin *plugin = nullptr;
    uint32_t in[2] = {}, out[2] = {}, amount = 0, zoom_max = 0, latency = 0;

    Host() {
        LilvNode *bundle = lilv_new_file_uri(world, nullptr, AZ_LV2_BUNDLE "/");
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode *uri = lilv_new_uri(world, "urn:tovelin:audiozoom");
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        if (plugin == nullptr) return;
        in[0] = index_of("in_left");
        in[1] = index_of("in_right");
        out[0] = index_of("out_left");
        out[1] = index_of("out_right");
        amount = index_of("amount");
        zoom_max = index_of("zoom_max");
        latency = index_of("latency");
    }
    ~Host() { lilv_world_free(world); }
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    uint32_t index_of(const char *symbol) {
        LilvNode *s = lilv_new_string(world, symbol);
        const LilvPort *port = lilv_plugin_get_port_by_symbol(plugin, s);
        lilv_node_free(s);
        EXPECT_NE(port, nullptr) << symbol;
        return port ? lilv_port_get_index(plugin, port) : 0;
    }
};

// One instance with its control ports connected to values owned here.
struct Controls {
    float amount = 0.0f, zoom_max = 4.0f, latency = -1.0f;
    void connect(const Host &h, LilvInstance *inst) {
        lilv_instance_connect_port(inst, h.amount, &amount);
        lilv_instance_connect_port(inst, h.zoom_max, &zoom_max);
        lilv_instance_connect_port(inst, h.latency, &latency);
    }
};

TEST(LilvHost, AudacityPatternSecondInstanceAppliesTheEffect) {
    Host host;
    ASSERT_NE(host.plugin, nullptr) << "bundle " AZ_LV2_BUNDLE " not loaded";
    constexpr int kRate = 44100;
    constexpr uint32_t kBlock = 1024;
    const std::vector<int16_t> in = azlv2::scene(20000, kRate, 61);
    const std::size_t frames = in.size() / 2;

    LilvInstance *dialog = lilv_plugin_instantiate(host.plugin, kRate, nullptr);
    ASSERT_NE(dialog, nullptr);
    Controls dialog_controls;
    dialog_controls.connect(host, dialog);
    LilvInstance *apply = lilv_plugin_instantiate(host.plugin, kRate, nullptr);
    ASSERT_NE(apply, nullptr) << "a second instance beside the first";
    Controls controls;
    controls.amount = 0.5f;
    controls.connect(host, apply);
    lilv_instance_activate(apply);

    std::vector<float> ch[2], out[2];
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < frames; ++i) ch[c].push_back(static_cast<float>(in[2 * i + c]) / 32768.0f);
        out[c].resize(frames);
    }
    for (std::size_t at = 0; at < frames; at += kBlock) {
        if (at >= frames / 2 && dialog != nullptr) {  // the dialog closes half-way
            lilv_instance_free(dialog);
            dialog = nullptr;
        }
        const auto n = static_cast<uint32_t>(std::min<std::size_t>(kBlock, frames - at));
        for (int c = 0; c < 2; ++c) {
            lilv_instance_connect_port(apply, host.in[c], ch[c].data() + at);
            lilv_instance_connect_port(apply, host.out[c], out[c].data() + at);
        }
        lilv_instance_run(apply, n);
        EXPECT_EQ(controls.latency, 768.0f);
    }
    lilv_instance_deactivate(apply);
    lilv_instance_free(apply);

    std::vector<int16_t> got(in.size());
    for (int c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < frames; ++i)
            got[2 * i + c] = static_cast<int16_t>(std::lround(out[c][i] * 32768.0f));
    EXPECT_EQ(got, azlv2::library_output(in, kRate, 4.0f, azlv2::zoom_of_amount(0.5f, 4.0f)));
}

}  // namespace
