// Direct/ambient separation: cost of one analysis frame (bins 0..256 of two
// spectra, 38 bands at 48 kHz, 37 at 32 kHz), for the separation and its
// second form, on random spectra of the level the centre frame produces.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tovelin_audiozoom.h"

namespace {

// An instance's tables and a separation state set up for the rate, with
// random spectra of about 2^24 per bin.
std::unique_ptr<AudioZoomInstance> setup(int32_t rate) {
    auto inst = std::make_unique<AudioZoomInstance>();
    az_Table_init(inst.get());
    AzCntrState &st = inst->cntr;
    az_direct_ambient_seperation_init(rate, &st.band_count, &st.band_edges, &st, &inst->tables);
    st.out_scale = 0x7FFFFFFF;
    uint32_t s = 2049;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<int32_t>(s) >> 7;
    };
    for (int k = 0; k < 512; ++k) {
        st.cpxbuf_left[k] = {next(), next()};
        st.cpxbuf_right[k] = {next(), next()};
    }
    return inst;
}

void BM_SeparationFrame(benchmark::State &state) {
    auto inst = setup(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        az_direct_ambient_seperation_proc(&inst->cntr, &inst->tables, 0x7FFFFFFF);
        benchmark::DoNotOptimize(inst->cntr.cpxbuf_cntr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SeparationFrame)->Arg(48000)->Arg(32000);

void BM_SeparationArmFrame(benchmark::State &state) {
    auto inst = setup(48000);
    AzCntrState &st = inst->cntr;
    int32_t balance = 0, scale = 0x7FFFFFFF;
    for (auto _ : state) {
        az_direct_ambient_seperation_proc_arm(st.cpxbuf_cntr, st.cpxbuf_left, st.cpxbuf_right, st.band_edges,
                                              st.avg_pow_left, st.avg_pow_right, st.avg_cross_re, st.avg_cross_im,
                                              st.band_count, &balance, inst->tables.sqrt_tab, &scale);
        benchmark::DoNotOptimize(st.cpxbuf_cntr);
        benchmark::DoNotOptimize(balance);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SeparationArmFrame);

}  // namespace
