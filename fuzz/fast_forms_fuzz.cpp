// Fuzzes the fast forms against the portable kernels on words of any value:
// each selected form must give the portable kernel's result bit for bit
// (outputs and every state word), or the run aborts. Where the build or CPU
// has no fast forms both sides are the portable kernels.
#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms.h"
#include "fuzz_input.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace {

template <class T>
void same(const T &a, const T &b) {
    if (std::memcmp(&a, &b, sizeof(T)) != 0) std::abort();
}

// Words of any value, or shifted down so sums and products wrap less often.
void fill(int32_t *w, int n, azfuzz::Noise &noise, int shift) {
    for (int i = 0; i < n; ++i) w[i] = static_cast<int32_t>(noise.next()) >> shift;
}

struct Words {
    ComplexQ31 a[512], b[512], c[512];
    int32_t x[512], y[512], z[512];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    azfuzz::Input in(data, size);
    azfuzz::Noise noise(in.u32());
    const int shift = in.u8() % 32;
    const int kernel = in.u8() % 13;
    const AzFastForms fast = az_tier_forms(kAzTopTier);
    const AzFastForms port = az_tier_forms(AzTier::portable);

    static Words p, f;
    for (ComplexQ31 *c : {p.a, p.b, p.c})
        for (int i = 0; i < 512; ++i) c[i] = {static_cast<int32_t>(noise.next()) >> shift, static_cast<int32_t>(noise.next()) >> shift};
    for (int32_t *w : {p.x, p.y, p.z}) fill(w, 512, noise, shift);
    f = p;
    const int n = 1 << (in.u8() % 10);  // 1 .. 512
    switch (kernel) {
    case 0: port.fft_forward(p.a, n, az_fft_radix2_sp_twiddle_512); fast.fft_forward(f.a, n, az_fft_radix2_sp_twiddle_512); break;
    case 1: port.fft_inverse(p.a, n, az_fft_radix2_sp_twiddle_512); fast.fft_inverse(f.a, n, az_fft_radix2_sp_twiddle_512); break;
    case 2: port.bit_reverse(p.a, n, az_bit_rev_table); fast.bit_reverse(f.a, n, az_bit_rev_table); break;
    case 3: port.fill(p.x, p.y, p.a, p.z); fast.fill(f.x, f.y, f.a, f.z); break;
    case 4: port.split(p.a, p.b); fast.split(f.a, f.b); break;
    case 5: port.cpx_conj(p.a, p.b, p.c); fast.cpx_conj(f.a, f.b, f.c); break;
    case 6: port.overlap_add(p.x, nullptr, p.y, nullptr, p.a, p.z); fast.overlap_add(f.x, nullptr, f.y, nullptr, f.a, f.z); break;
    case 7: {
        const float cg = in.f32(), ag = in.f32();
        port.mix_block(p.x, p.y, p.z, n, cg, ag);
        fast.mix_block(f.x, f.y, f.z, n, cg, ag);
        break;
    }
    case 8: {
        AzBiquadState sp[3], sf[3];
        for (auto &s : sp) s = {in.i32(), in.i32(), in.i32(), in.i32(), in.i32()};
        std::memcpy(sf, sp, sizeof sp);
        const AzBiquadCoef coef{in.i32(), in.i32(), in.i32(), in.i32(), in.i32()};
        const int32_t len = 1 + in.u8() % 255;
        int32_t *const cp[3] = {p.x, p.y, p.z}, *const cf[3] = {f.x, f.y, f.z};
        AzBiquadState *const stp[3] = {&sp[0], &sp[1], &sp[2]}, *const stf[3] = {&sf[0], &sf[1], &sf[2]};
        port.highpass3(cp, len, &coef, stp);
        fast.highpass3(cf, len, &coef, stf);
        same(sp, sf);
        break;
    }
    case 9:
    case 10: {
        AudioZoomInstance *ip = Orvalis_AudioZoom_Init(), *jf = Orvalis_AudioZoom_Init();
        if (ip == nullptr || jf == nullptr) std::abort();
        const int32_t code = in.u8() % 7;
        Orvalis_AudioZoom_SamplingRateConfig(ip, code);
        Orvalis_AudioZoom_SamplingRateConfig(jf, code);
        if (kernel == 9) {
            AzCntrState *st[2] = {&ip->cntr, &jf->cntr};
            for (int i = 0; i < AZ_MAX_BANDS; ++i) {
                const int64_t v[4] = {static_cast<int64_t>(in.u32()) << (in.u8() % 33),
                                      static_cast<int64_t>(in.u32()) << (in.u8() % 33),
                                      static_cast<int64_t>(in.i32()) << (in.u8() % 32),
                                      static_cast<int64_t>(in.i32()) << (in.u8() % 32)};
                for (AzCntrState *s : st) {
                    s->avg_pow_left[i] = v[0], s->avg_pow_right[i] = v[1];
                    s->avg_cross_re[i] = v[2], s->avg_cross_im[i] = v[3];
                }
            }
            const int32_t scale = in.i32();
            for (AzCntrState *s : st) {
                std::memcpy(s->cpxbuf_left, p.a, sizeof p.a);
                std::memcpy(s->cpxbuf_right, p.b, sizeof p.b);
                s->out_scale = scale;
            }
            for (int frame = 0; frame < 3; ++frame) {
                port.separation(&ip->cntr, &ip->tables);
                fast.separation(&jf->cntr, &jf->tables);
            }
        } else {
            const int32_t len = 2 * (1 + in.u8() % 128);
            for (int call = 0; call < 8; ++call) {
                fill(p.x, 256, noise, shift % 8);
                fill(p.y, 256, noise, shift % 8);
                std::memcpy(f.x, p.x, sizeof p.x);
                std::memcpy(f.y, p.y, sizeof p.y);
                port.limiter(ip->cntr, az_hann_LIMIT, p.x, p.y, len, call & 1);
                fast.limiter(jf->cntr, az_hann_LIMIT, f.x, f.y, len, call & 1);
            }
        }
        same(ip->cntr, jf->cntr);
        Orvalis_AudioZoom_DeInit(ip);
        Orvalis_AudioZoom_DeInit(jf);
        break;
    }
    case 11: {
        int32_t rp[2][256], rf[2][256], centre[512];
        fill(rp[0], 256, noise, shift);
        fill(rp[1], 256, noise, shift);
        fill(centre, 512, noise, shift);
        std::memcpy(rf, rp, sizeof rp);
        const int32_t idx = in.u8(), count = in.u8() + 256 * (in.u8() % 2);  // up to 511
        const int32_t a = port.delay_subtract_to16(p.x, p.y, p.z, centre, rp[0], rp[1], idx, count);
        const int32_t b = fast.delay_subtract_to16(f.x, f.y, f.z, centre, rf[0], rf[1], idx, count);
        if (a != b) std::abort();
        same(rp, rf);
        break;
    }
    case 12: {  // the word passes, any length up to 512 and shift 0..31
        const int32_t len = in.u8() + 256 * (in.u8() % 2);
        int16_t hp[1024] = {}, hf[1024] = {};
        port.shift_right_pair(p.x, p.y, len, shift);
        fast.shift_right_pair(f.x, f.y, len, shift);
        port.shift_left_pair(p.y, p.z, len, shift);
        fast.shift_left_pair(f.y, f.z, len, shift);
        port.shift_left(p.z, len, shift);
        fast.shift_left(f.z, len, shift);
        port.restore_to_output(p.x, p.z, len);
        fast.restore_to_output(f.x, f.z, len);
        port.to_host16(p.x, p.y, hp, len);
        fast.to_host16(f.x, f.y, hf, len);
        same(hp, hf);
        port.from_host16(hp, p.x, p.y, len);
        fast.from_host16(hf, f.x, f.y, len);
        break;
    }
    default: break;
    }
    same(p, f);
    return 0;
}
