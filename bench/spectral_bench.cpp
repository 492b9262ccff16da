// 512-point spectral path: the library's fixed-point transforms (with the
// bit reversal, as the centre frame runs them) and the whole centre frame,
// each at every tier this CPU runs (fast:0 the portable kernels, fast:1 and
// up the tiers), beside FFTW's and KissFFT's single-precision complex 512-point transforms
// on the same data, for ratios in one run.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <kiss_fft.h>

#include <cstdint>
#include <vector>

#include "forms.h"
#include "spectral/spectral.h"
#include "tovelin_audiozoom.h"

namespace {

// A windowed frame of random 16-bit stereo (components below 2^22, as the
// centre frame makes them). The library's transforms run in place over and
// over: values wrap, which costs nothing extra.
std::vector<ComplexQ31> test_frame() {
    std::vector<ComplexQ31> f(512);
    uint32_t s = 2463534242u;
    for (auto &c : f) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        c.re = static_cast<int32_t>(s) >> 10;
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        c.im = static_cast<int32_t>(s) >> 10;
    }
    return f;
}

void BM_AzForward512(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const AzFastForms &ff = az_fast_forms();
    std::vector<ComplexQ31> f = test_frame();
    for (auto _ : state) {
        ff.fft_forward(f.data(), 512, az_fft_radix2_sp_twiddle_512);
        ff.bit_reverse(f.data(), 512, az_bit_rev_table);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AzForward512)->Apply(azbench::every_tier);

void BM_AzInverse512(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    const AzFastForms &ff = az_fast_forms();
    std::vector<ComplexQ31> f = test_frame();
    for (auto _ : state) {
        ff.bit_reverse(f.data(), 512, az_bit_rev_table);
        ff.fft_inverse(f.data(), 512, az_fft_radix2_sp_twiddle_512);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AzInverse512)->Apply(azbench::every_tier);

void BM_Fftwf512(benchmark::State &state) {
    fftwf_complex *in = fftwf_alloc_complex(512), *out = fftwf_alloc_complex(512);
    fftwf_plan plan = fftwf_plan_dft_1d(512, in, out, FFTW_FORWARD, FFTW_MEASURE);
    const std::vector<ComplexQ31> f = test_frame();
    for (int i = 0; i < 512; ++i) {
        in[i][0] = static_cast<float>(f[i].re);
        in[i][1] = static_cast<float>(f[i].im);
    }
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}
BENCHMARK(BM_Fftwf512);

void BM_KissFft512(benchmark::State &state) {
    kiss_fft_cfg cfg = kiss_fft_alloc(512, 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> in(512), out(512);
    const std::vector<ComplexQ31> f = test_frame();
    for (int i = 0; i < 512; ++i) in[i] = {static_cast<float>(f[i].re), static_cast<float>(f[i].im)};
    for (auto _ : state) {
        kiss_fft(cfg, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    kiss_fft_free(cfg);
}
BENCHMARK(BM_KissFft512);

// The whole centre frame at 48000 Hz: windowing, forward transform, split,
// separation, completion, inverse transform, overlap-add.
struct FrameInstance {
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    std::vector<int32_t> out = std::vector<int32_t>(256);
    FrameInstance() {
        Orvalis_AudioZoom_SamplingRateConfig(inst, 0);
        inst->cntr_scale = 0x7FFFFFFF;
        // Samples after the headroom: 16-bit values times 8192.
        const std::vector<ComplexQ31> f = test_frame();
        for (int i = 0; i < 256; ++i) {
            inst->buffers->left[i] = (f[i].re >> 6) * 8192;
            inst->buffers->right[i] = (f[i].im >> 6) * 8192;
        }
    }
    ~FrameInstance() { Orvalis_AudioZoom_DeInit(inst); }
    FrameInstance(const FrameInstance &) = delete;
    FrameInstance &operator=(const FrameInstance &) = delete;
};

void BM_MkcntrProc(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    FrameInstance fi;
    for (auto _ : state) {
        az_mkcntr_proc(fi.inst, fi.out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MkcntrProc)->Apply(azbench::every_tier);

// The frame without the separation's share (centre = left spectrum).
void copy_left(AzCntrState *st, const AzTableSet *) {
    for (int k = 0; k <= 256; ++k) st->cpxbuf_cntr[k] = st->cpxbuf_left[k];
}

void BM_CentreFrameCopySeparation(benchmark::State &state) {
    const azbench::FormsScope forms(state);
    FrameInstance fi;
    for (auto _ : state) {
        az::centre_frame(fi.inst, fi.inst->buffers->left, fi.inst->buffers->right, fi.out.data(), copy_left);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CentreFrameCopySeparation)->Apply(azbench::every_tier);

}  // namespace
