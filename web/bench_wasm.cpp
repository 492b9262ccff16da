// bench_wasm.cpp - speed of the library built for WebAssembly, run under
// node (scripts/wasm.sh --bench): the whole chain at 48 kHz in 256- and
// 2048-frame calls, and the hot kernels one by one, each with the portable
// kernels and with the forms the build selects (WebAssembly SIMD in the
// SIMD build). Prints a Markdown table: microseconds per call, the fastest of
// several runs of repeated calls (Google Benchmark does not build for wasm).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "fast_forms.h"
#include "tovelin_audiozoom.h"

namespace {

using azbench::noise;
using azbench::spectrum;

// The fastest of 9 runs of the time per call of f, in microseconds; each run
// repeats f for about 20 ms. (The fastest, not the median: on a shared
// machine the other jobs only ever add time.)
double time_us(const std::function<void()> &f) {
    using clock = std::chrono::steady_clock;
    int reps = 1;
    for (;;) {
        const auto t0 = clock::now();
        for (int i = 0; i < reps; ++i) f();
        if (clock::now() - t0 > std::chrono::milliseconds(20)) break;
        reps *= 2;
    }
    std::vector<double> runs;
    for (int r = 0; r < 9; ++r) {
        const auto t0 = clock::now();
        for (int i = 0; i < reps; ++i) f();
        runs.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count() / reps);
    }
    return *std::min_element(runs.begin(), runs.end());
}

struct Row {
    std::string name;
    std::function<void()> run;
};

}  // namespace

int main() {
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    inst->zoom_max = 4.0f;
    Orvalis_AudioZoom_SamplingRateConfig(inst, 0);
    Orvalis_AudioZoom_ZoomPosConfig(inst, 2.5f);
    std::vector<int16_t> in(2 * 2048), out(in.size());
    uint32_t s = 12345;
    for (auto &v : in) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<int16_t>((static_cast<int32_t>(s >> 16) - 32768) / 4);
    }
    std::vector<ComplexQ31> a = spectrum(8, 3), b = spectrum(8, 4), c = spectrum(8, 5);
    const std::vector<int32_t> l = noise(256, 3, 1), r = noise(256, 3, 2);
    std::vector<int32_t> x0 = noise(256, 16, 6), x1 = noise(256, 16, 7), x2 = noise(256, 16, 8);
    std::vector<int32_t> h0(256), h1(256);
    AzBiquadState st[3] = {};
    AzBiquadState *stp[3] = {&st[0], &st[1], &st[2]};
    int32_t *chp[3] = {x0.data(), x1.data(), x2.data()};
    std::vector<int32_t> lim_l = noise(256, 5, 9), lim_r = noise(256, 5, 10), cntr = noise(256, 18, 11);
    std::vector<int32_t> ring_l(256), ring_r(256), copies[2] = {noise(256, 3, 12), noise(256, 3, 13)};
    int32_t ring_idx = 0;

    const auto &f = az_fast_forms;
    const Row rows[] = {
        {"whole chain, 48 kHz, per 256-frame block (256-frame calls)",
         [&] { Orvalis_AudioZoom_Exe(inst, in.data(), out.data(), 2 * 256); }},
        {"whole chain, per 256-frame block (2048-frame calls)",
         [&] { Orvalis_AudioZoom_Exe(inst, in.data(), out.data(), 2 * 2048); }},
        {"512-point forward transform", [&] { f().fft_forward(a.data(), 512, inst->tables.twiddle_tab); }},
        {"512-point inverse transform", [&] { f().fft_inverse(a.data(), 512, inst->tables.twiddle_tab); }},
        {"bit reversal", [&] { f().bit_reverse(a.data(), 512, inst->tables.bitrev_tab); }},
        {"windowing", [&] { f().fill(l.data(), r.data(), b.data(), az_sinTab + 256); }},
        {"split", [&] { f().split(b.data(), c.data()); }},
        {"completion", [&] { f().cpx_conj(a.data(), b.data(), c.data()); }},
        {"overlap-add", [&] { f().overlap_add(h0.data(), nullptr, h1.data(), nullptr, c.data(), az_sinTab); }},
        {"separation, one frame", [&] { f().separation(&inst->cntr, &inst->tables); }},
        {"three high-passes, one block", [&] { f().highpass3(chp, 256, inst->hpf_coef, stp); }},
        {"limiter, one block", [&] { f().limiter(inst->cntr, az_hann_LIMIT, lim_l.data(), lim_r.data(), 256, 0); }},
        {"mix, one block", [&] { f().mix_block(lim_l.data(), lim_r.data(), cntr.data(), 256, 2.0f, 0.5f); }},
        {"word passes of one block (headroom, delay, output) and host conversion",
         [&] {
             f().from_host16(in.data(), h0.data(), h1.data(), 256);
             f().shift_right_pair(h0.data(), h1.data(), 256, 3);
             ring_idx = f().delay_subtract_to16(h0.data(), h1.data(), cntr.data(), x0.data(), ring_l.data(),
                                                ring_r.data(), ring_idx, 256);
             f().shift_left_pair(h0.data(), h1.data(), 256, 16);
             f().restore_to_output(h0.data(), h1.data(), 256);
             f().shift_left(cntr.data(), 256, 3);
             f().to_host16(h0.data(), h1.data(), out.data(), 256);
         }},
        {"the stream's copies of one 256-frame call (eight of 256 words)",
         [&] {
             for (int k = 0; k < 8; ++k) std::memcpy(copies[k % 2].data(), copies[1 - k % 2].data(), 1024);
         }},
    };
    az_select_tier(kAzTopTier);
    const std::string fast = az_fast_forms().isa;
    std::printf("| µs per call under node | portable | %s |\n|---|---:|---:|\n", fast.c_str());
    for (const Row &row : rows) {
        az_select_tier(AzTier::portable);
        const double p = time_us(row.run);
        az_select_tier(kAzTopTier);
        const double q = time_us(row.run);
        // The 2048-frame call holds eight blocks.
        const double per = row.name.find("2048-frame calls") != std::string::npos ? 8.0 : 1.0;
        std::printf("| %s | %.2f | %.2f |\n", row.name.c_str(), p / per, q / per);
    }
    Orvalis_AudioZoom_DeInit(inst);
    return 0;
}
