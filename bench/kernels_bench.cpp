// Each hot kernel of the chain alone, with the portable form (fast:0) and
// the fast form (fast:1), on data of the level the chain gives it. The
// transforms are in spectral_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "bench_data.h"
#include "forms.h"
#include "tovelin_audiozoom.h"

namespace {

using azbench::noise;
using azbench::spectrum;

void BM_Fill(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const std::vector<int32_t> l = noise(256, 3, 1), r = noise(256, 3, 2);
    std::vector<ComplexQ31> dst(256);
    for (auto _ : state) {
        az_fast_forms().fill(l.data(), r.data(), dst.data(), az_sinTab + 256);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fill)->ArgName("fast")->Arg(0)->Arg(1);

void BM_Split(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> z = spectrum(8, 3), y(512);
    for (auto _ : state) {
        az_fast_forms().split(z.data(), y.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Split)->ArgName("fast")->Arg(0)->Arg(1);

void BM_Completion(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> a = spectrum(8, 4), b = spectrum(8, 5), c = spectrum(8, 6);
    for (auto _ : state) {
        az_fast_forms().cpx_conj(a.data(), b.data(), c.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Completion)->ArgName("fast")->Arg(0)->Arg(1);

void BM_OverlapAdd(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const std::vector<ComplexQ31> frame = spectrum(8, 7);
    std::vector<int32_t> out(256), hist(256);
    for (auto _ : state) {
        az_fast_forms().overlap_add(out.data(), nullptr, hist.data(), nullptr, frame.data(), az_sinTab);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OverlapAdd)->ArgName("fast")->Arg(0)->Arg(1);

void BM_BitReverse(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> f = spectrum(8, 8);
    for (auto _ : state) {
        az_fast_forms().bit_reverse(f.data(), 512, az_bit_rev_table);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BitReverse)->ArgName("fast")->Arg(0)->Arg(1);

// One frame of the separation at 48 kHz (38 bands) on spectra of about 2^24.
void BM_Separation(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    auto inst = std::make_unique<AudioZoomInstance>();
    az_Table_init(inst.get());
    AzCntrState &st = inst->cntr;
    az_direct_ambient_seperation_init(48000, &st.band_count, &st.band_edges, &st, &inst->tables);
    st.out_scale = 0x7FFFFFFF;
    const std::vector<ComplexQ31> l = spectrum(7, 9), r = spectrum(7, 10);
    for (int k = 0; k < 512; ++k) st.cpxbuf_left[k] = l[k], st.cpxbuf_right[k] = r[k];
    for (auto _ : state) {
        az_fast_forms().separation(&st, &inst->tables);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Separation)->ArgName("fast")->Arg(0)->Arg(1);

// The three 100 Hz high-passes of one block (48 kHz set).
void BM_Highpass3(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> ch[3] = {noise(256, 18, 11), noise(256, 18, 12), noise(256, 18, 13)};
    AzBiquadState st[3] = {};
    int32_t *const chans[3] = {ch[0].data(), ch[1].data(), ch[2].data()};
    AzBiquadState *const states[3] = {&st[0], &st[1], &st[2]};
    for (auto _ : state) {
        az_fast_forms().highpass3(chans, 256, &fCoeff_HPF_48k, states);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Highpass3)->ArgName("fast")->Arg(0)->Arg(1);

// The zoom mix of one block (zoom 2.5 of 4: centre 2.5, ambience 0.5),
// mixed again in place each time (the values stay in the 16-bit range).
void BM_Mix(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> l = noise(256, 19, 14), r = noise(256, 19, 15);
    const std::vector<int32_t> c = noise(256, 19, 16);
    for (auto _ : state) {
        az_fast_forms().mix_block(l.data(), r.data(), c.data(), 256, 2.5f, 0.5f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mix)->ArgName("fast")->Arg(0)->Arg(1);

// The limiter on one block at x * 8192, peaks above the ceiling (both
// frames scaled).
void BM_Limiter(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    auto inst = std::make_unique<AudioZoomInstance>();
    inst->sample_rate = 48000;
    az_limiter_init(inst.get());
    const std::vector<int32_t> l0 = noise(256, 2, 17), r0 = noise(256, 2, 18);
    std::vector<int32_t> l = l0, r = r0;
    for (auto _ : state) {
        std::copy(l0.begin(), l0.end(), l.begin());
        std::copy(r0.begin(), r0.end(), r.begin());
        az_fast_forms().limiter(inst->cntr, az_hann_LIMIT, l.data(), r.data(), 256, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Limiter)->ArgName("fast")->Arg(0)->Arg(1);

}  // namespace
