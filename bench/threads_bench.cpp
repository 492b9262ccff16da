// Throughput of independent instances on 1, 2 and 4 threads at once: each
// thread runs its own instance (tovelin_audiozoom_multi.h) on 48 kHz
// stereo in 2048-frame calls with the fast forms. Wall-clock time; the
// counters are summed over the threads: realtime_x is seconds of audio
// processed per second, for all threads together, and per_thread_x the
// same divided by the threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tovelin_audiozoom.h"
#include "tovelin_audiozoom_multi.h"

namespace {

void BM_InstancesOnThreads(benchmark::State &state) {
    constexpr int32_t kFrames = 2048;
    TovelinAudioZoom *az = tovelin_audiozoom_create();
    tovelin_audiozoom_record(az)->zoom_max = 4.0f;
    tovelin_audiozoom_rate_config(az, 0);
    tovelin_audiozoom_zoom_config(az, 2.5f);
    std::vector<int16_t> in(2 * kFrames), out(in.size());
    uint32_t s = 12345u + static_cast<uint32_t>(state.thread_index());
    for (auto &v : in) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<int32_t>(s >> 16) - 32768) / 4;
    }
    for (auto _ : state) {
        tovelin_audiozoom_exe(az, in.data(), out.data(), 2 * kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audio_seconds = static_cast<double>(state.iterations()) * kFrames / 48000.0;
    state.counters["realtime_x"] = benchmark::Counter(audio_seconds, benchmark::Counter::kIsRate);
    state.counters["per_thread_x"] =
        benchmark::Counter(audio_seconds, benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
    tovelin_audiozoom_destroy(az);
}
BENCHMARK(BM_InstancesOnThreads)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

}  // namespace
