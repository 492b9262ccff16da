// Each hot kernel of the list (kernels.h) alone, at every tier this CPU
// runs (fast:0 the portable kernels, fast:1 and up the tiers), on data of
// the level the chain gives it: one benchmark per kernel, registered from
// the list, so a kernel without its benchmark here does not link. The
// transforms beside FFTW and KissFFT are in spectral_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "bench_data.h"
#include "fast_forms.h"
#include "forms.h"
#include "tovelin_audiozoom.h"

namespace {

using azbench::noise;
using azbench::spectrum;

void bench_fill(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const std::vector<int32_t> l = noise(256, 3, 1), r = noise(256, 3, 2);
    std::vector<ComplexQ31> dst(256);
    for (auto _ : state) {
        az_fast_forms().fill(l.data(), r.data(), dst.data(), az_sinTab + 256);
        benchmark::ClobberMemory();
    }
}

void bench_split(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> z = spectrum(8, 3), y(512);
    for (auto _ : state) {
        az_fast_forms().split(z.data(), y.data());
        benchmark::ClobberMemory();
    }
}

void bench_cpx_conj(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> a = spectrum(8, 4), b = spectrum(8, 5), c = spectrum(8, 6);
    for (auto _ : state) {
        az_fast_forms().cpx_conj(a.data(), b.data(), c.data());
        benchmark::ClobberMemory();
    }
}

void bench_overlap_add(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const std::vector<ComplexQ31> frame = spectrum(8, 7);
    std::vector<int32_t> out(256), hist(256);
    for (auto _ : state) {
        az_fast_forms().overlap_add(out.data(), nullptr, hist.data(), nullptr, frame.data(), az_sinTab);
        benchmark::ClobberMemory();
    }
}

void bench_bit_reverse(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> f = spectrum(8, 8);
    for (auto _ : state) {
        az_fast_forms().bit_reverse(f.data(), 512, az_bit_rev_table);
        benchmark::ClobberMemory();
    }
}

// One frame of the separation at 48 kHz (38 bands) on spectra of about 2^24.
void bench_separation(benchmark::State &state) {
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

// The three 100 Hz high-passes of one block (48 kHz set).
void bench_highpass3(benchmark::State &state) {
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

// The zoom mix of one block (zoom 2.5 of 4: centre 2.5, ambience 0.5),
// mixed again in place each time (the values stay in the 16-bit range), by
// the general mix or by the chain's mix of bounded inputs.
void bench_mix(benchmark::State &state, az::kernel::mix_block *AzFastForms::*mix) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> l = noise(256, 19, 14), r = noise(256, 19, 15);
    const std::vector<int32_t> c = noise(256, 19, 16);
    for (auto _ : state) {
        (az_fast_forms().*mix)(l.data(), r.data(), c.data(), 256, 2.5f, 0.5f);
        benchmark::ClobberMemory();
    }
}
void bench_mix_block(benchmark::State &state) { bench_mix(state, &AzFastForms::mix_block); }
void bench_mix_block16(benchmark::State &state) { bench_mix(state, &AzFastForms::mix_block16); }

// The limiter on one block at x * 8192, peaks above the ceiling (both
// frames scaled).
void bench_limiter(benchmark::State &state) {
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

// The 512-point transforms in place, on a frame of about 2^21.
void bench_fft_forward(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> f = spectrum(10, 19);
    for (auto _ : state) {
        az_fast_forms().fft_forward(f.data(), 512, az_fft_radix2_sp_twiddle_512);
        benchmark::ClobberMemory();
    }
}

void bench_fft_inverse(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<ComplexQ31> f = spectrum(10, 20);
    for (auto _ : state) {
        az_fast_forms().fft_inverse(f.data(), 512, az_fft_radix2_sp_twiddle_512);
        benchmark::ClobberMemory();
    }
}

// The word passes on one block.
void bench_shift_right_pair(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> l = noise(256, 0, 21), r = noise(256, 0, 22);
    for (auto _ : state) {
        az_fast_forms().shift_right_pair(l.data(), r.data(), 256, 3);
        benchmark::ClobberMemory();
    }
}

void bench_shift_right(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> c = noise(256, 0, 23);
    for (auto _ : state) {
        az_fast_forms().shift_right(c.data(), 256, 16);
        benchmark::ClobberMemory();
    }
}

void bench_shift_left_pair(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> l = noise(256, 16, 24), r = noise(256, 16, 25);
    for (auto _ : state) {
        az_fast_forms().shift_left_pair(l.data(), r.data(), 256, 16);
        benchmark::ClobberMemory();
    }
}

void bench_shift_left(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> c = noise(256, 16, 26);
    for (auto _ : state) {
        az_fast_forms().shift_left(c.data(), 256, 3);
        benchmark::ClobberMemory();
    }
}

void bench_delay_subtract_to16(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> l = noise(256, 3, 27), r = noise(256, 3, 28), c(256);
    const std::vector<int32_t> centre = noise(256, 3, 29);
    std::vector<int32_t> ring_l = noise(256, 3, 30), ring_r = noise(256, 3, 31);
    int32_t idx = 17;
    for (auto _ : state) {
        idx = az_fast_forms().delay_subtract_to16(l.data(), r.data(), c.data(), centre.data(), ring_l.data(),
                                                  ring_r.data(), idx, 256);
        benchmark::ClobberMemory();
    }
}

void bench_restore_to_output(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    std::vector<int32_t> l = noise(256, 3, 32), r = noise(256, 3, 33);
    for (auto _ : state) {
        az_fast_forms().restore_to_output(l.data(), r.data(), 256);
        benchmark::ClobberMemory();
    }
}

// The processing call's conversions of 2048 frames, the largest call.
void bench_from_host16(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const std::vector<int32_t> words = noise(2048, 0, 34);
    std::vector<int32_t> l(2048), r(2048);
    const auto *src = reinterpret_cast<const int16_t *>(words.data());
    for (auto _ : state) {
        az_fast_forms().from_host16(src, l.data(), r.data(), 2048);
        benchmark::ClobberMemory();
    }
}

void bench_to_host16(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const std::vector<int32_t> l = noise(2048, 0, 35), r = noise(2048, 0, 36);
    std::vector<int16_t> dst(2 * 2048);
    for (auto _ : state) {
        az_fast_forms().to_host16(l.data(), r.data(), dst.data(), 2048);
        benchmark::ClobberMemory();
    }
}

// One benchmark per kernel of the list, each at every tier up to the CPU's.
#define AZ_KERNEL_BENCHMARK(stem, ret, params, portable)                                              \
    [[maybe_unused]] benchmark::internal::Benchmark *const kBench_##stem =                           \
        benchmark::RegisterBenchmark("BM_Kernel/" #stem, &bench_##stem)                                \
            ->ArgName("fast")                                                                          \
            ->DenseRange(0, static_cast<int>(az_cpu_tier()));
AZ_KERNELS(AZ_KERNEL_BENCHMARK)
#undef AZ_KERNEL_BENCHMARK

}  // namespace
