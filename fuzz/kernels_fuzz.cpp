// Fuzzes the exported kernels on words of any value: the transforms and
// packing (wrapping sums), both forms of the separation with arbitrary
// spectra and averages, the biquad and the limiter. Checks the bounds that
// tovelin_audiozoom.h gives (limiter ceiling, 16-bit biquad output, the
// second form's band count); the sanitizers catch undefined behaviour.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "tovelin_audiozoom.h"

namespace {

// Turns one fuzz input into one kernel run. The input's first values seed a noise generator, set a
// shift for the signal level and pick a case; the case then reads its own parameters from what
// follows, so the order of reads decides what each byte means. The large sample arrays come from
// the noise rather than the input. A result outside its bound aborts the process, which the fuzzer
// records as a crash.
void check(bool ok) {
    if (!ok) std::abort();
}

// The signed shift sets the level: 0 keeps full-range words, 16 gives -32768..32767, and 31 leaves
// just 0 and -1.
void fill(ComplexQ31 *c, int n, azfuzz::Noise &noise, int shift) {
    for (int i = 0; i < n; ++i) {
        c[i].re = static_cast<int32_t>(noise.next()) >> shift;
        c[i].im = static_cast<int32_t>(noise.next()) >> shift;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    azfuzz::Input in(data, size);
    azfuzz::Noise noise(in.u32());
    const int shift = in.u8() % 32;
    static ComplexQ31 a[512], b[512], c[512];
    fill(a, 512, noise, shift);
    fill(b, 512, noise, shift);

    switch (in.u8() % 5) {
    case 0: {
        az_fft_radix2_dit_sp(a, 512, az_fft_radix2_sp_twiddle_512);
        az_bit_rev(a, 512, az_bit_rev_table);
        az_fft_radix2_dit_sp_arm(b, 512, az_fft_radix2_sp_twiddle_512);
        az_bit_rev_arm(b);
        az_ifft_radix2_dif_sp(a, 512, az_fft_radix2_sp_twiddle_512);
        az_ifft_radix2_dif_sp_arm(b, 512, az_fft_radix2_sp_twiddle_512);
        az_doubleDFT(a, c);
        az_doubleIDFT(a, c);
        az_doubleDFT_arm(b, c);
        az_doubleIDFT_arm(b, c);
        break;
    }
    case 1:
    case 2: {
        AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
        if (inst == nullptr) return 0;
        Orvalis_AudioZoom_SamplingRateConfig(inst, in.u8() % 7);
        AzCntrState *st = &inst->cntr;
        for (int i = 0; i < AZ_MAX_BANDS; ++i) {
            // A shift of 32 moves the value's top bit into the sign, so negative powers are tried
            // too.
            st->avg_pow_left[i] = static_cast<int64_t>(in.u32()) << (in.u8() % 33);
            st->avg_pow_right[i] = static_cast<int64_t>(in.u32()) << (in.u8() % 33);
            st->avg_cross_re[i] = static_cast<int64_t>(in.i32()) << (in.u8() % 32);
            st->avg_cross_im[i] = static_cast<int64_t>(in.i32()) << (in.u8() % 32);
        }
        std::memcpy(st->cpxbuf_left, a, sizeof a);
        std::memcpy(st->cpxbuf_right, b, sizeof b);
        st->out_scale = in.i32();
        int64_t pl[AZ_MAX_BANDS], pr[AZ_MAX_BANDS], xr[AZ_MAX_BANDS], xi[AZ_MAX_BANDS];
        // Copied before the frames run, so the second form starts from the fuzzed averages
        // whatever the first does to the state.
        std::memcpy(pl, st->avg_pow_left, sizeof pl);
        std::memcpy(pr, st->avg_pow_right, sizeof pr);
        std::memcpy(xr, st->avg_cross_re, sizeof xr);
        std::memcpy(xi, st->avg_cross_im, sizeof xi);
        for (int frame = 0; frame < 3; ++frame) az_direct_ambient_seperation_proc(st, &inst->tables, 0);
        int32_t balance = 0;
        const int32_t scale = st->out_scale;
        check(az_direct_ambient_seperation_proc_arm(c, a, b, st->band_edges, pl, pr, xr, xi, st->band_count,
                                                    &balance, inst->tables.sqrt_tab, &scale) == st->band_count);
        Orvalis_AudioZoom_DeInit(inst);
        break;
    }
    case 3: {
        // Braces evaluate left to right, which keeps the five reads in a fixed order and an input
        // replayable.
        AzBiquadState state{in.i32(), in.i32(), in.i32(), in.i32(), in.i32()};
        int32_t x[256];
        for (int i = 0; i < 256; ++i) x[i] = static_cast<int16_t>(noise.next() >> (16 + shift % 16));
        // The band index is read even when another set is then chosen, so every choice consumes
        // the same input.
        const AzBiquadCoef *sets[] = {&fCoeff_HPF_16k, &fCoeff_HPF_48k, &fCoeff_BPF_48k[in.u8() % 6]};
        Tavo_BQ_narrow_sh2sh(x, 256, sets[in.u8() % 3], &state);
        for (int32_t v : x) check(v >= -32768 && v <= 32767);
        break;
    }
    default: {
        AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
        if (inst == nullptr) return 0;
        Orvalis_AudioZoom_SamplingRateConfig(inst, in.u8() % 7);
        // The ceiling holds for the chain's block length of 256.
        const uint8_t len = in.u8();
        // Odd len gives the full block; even len gives a short even count, from 2 (len 0) to 254
        // (len 126).
        inst->buffers->count = (len & 1) ? 256 : 2 * (1 + len % 128);
        int32_t l[256], r[256];
        for (int call = 0; call < 24; ++call) {
            for (int i = 0; i < 256; ++i) {
                // Levels lie on both sides of the ceiling: shift 0 peaks about eight times above
                // it, shift 7 at about a sixteenth of it.
                l[i] = static_cast<int32_t>(noise.next()) >> (shift % 8);
                r[i] = static_cast<int32_t>(noise.next()) >> (shift % 8);
            }
            tq_limiter_proc(inst, l, r, call & 1);
            // Short blocks still run all 24 calls, but for the sanitizers alone.
            if (inst->buffers->count != 256) continue;
            for (int i = 0; i < 256; ++i) {
                check(l[i] <= 0x0FFFFFFF && l[i] >= -0x0FFFFFFF);
                check(r[i] <= 0x0FFFFFFF && r[i] >= -0x0FFFFFFF);
            }
        }
        Orvalis_AudioZoom_DeInit(inst);
        break;
    }
    }
    return 0;
}
