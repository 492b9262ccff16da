// Whole processing chain, 48 kHz stereo, through the instance layer, with
// every tier this CPU runs (fast:0 the portable kernels, fast:1 and up the
// tiers). Reports ns per stereo frame, us per 256-frame block and the
// real-time factor on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "forms.h"
#include "tovelin_audiozoom.h"

namespace {

void BM_Chain48k(benchmark::State &state) {
    const int32_t frames = static_cast<int32_t>(state.range(0));
    const azbench::FormsScope forms(state, 1);
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    inst->zoom_max = 4.0f;
    Orvalis_AudioZoom_SamplingRateConfig(inst, 0);
    Orvalis_AudioZoom_ZoomPosConfig(inst, 2.5f);

    std::vector<int16_t> in(2 * static_cast<std::size_t>(frames)), out(in.size());
    uint32_t s = 12345;
    for (auto &v : in) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<int32_t>(s >> 16) - 32768) / 4;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Orvalis_AudioZoom_Exe(inst, in.data(), out.data(), 2 * frames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double total = static_cast<double>(state.iterations()) * frames;
    // Plain numbers: nanoseconds per stereo frame, and seconds of 48 kHz
    // audio processed per second of one core.
    state.counters["ns_per_frame"] = seconds * 1e9 / total;
    state.counters["us_per_block"] = seconds * 1e6 / total * 256.0;
    state.counters["realtime_x"] = total / 48000.0 / seconds;
    Orvalis_AudioZoom_DeInit(inst);
}
BENCHMARK(BM_Chain48k)->ArgNames({"frames", "fast"})->ArgsProduct({{256, 2048}, azbench::tiers()});

}  // namespace
