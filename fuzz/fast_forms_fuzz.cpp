// Fuzzes the fast forms against the portable kernels on words of any value:
// the input picks a tier this CPU runs and a kernel of the list
// (kernels.h), and that tier's form must give the portable kernel's result
// bit for bit (outputs and every state word), or the run aborts. Where the
// build or CPU has no tier above the portable one both sides are portable.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms.h"
#include "fixed_point.h"
#include "fuzz_input.h"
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

// One run: the two records, the input, and the portable (p) and fast (f)
// copies of the same words, compared whole after the kernel's case.
struct Run {
    const AzFastForms &port, &fast;
    azfuzz::Input &in;
    azfuzz::Noise &noise;
    Words &p, &f;
    int shift;  // 0..31
    int32_t n;  // a power of two, 1..512
};

// --- One case per kernel of AZ_KERNELS -------------------------------------

void fuzz_fill(Run &r) {
    r.port.fill(r.p.x, r.p.y, r.p.a, r.p.z);
    r.fast.fill(r.f.x, r.f.y, r.f.a, r.f.z);
}
void fuzz_fft_forward(Run &r) {
    r.port.fft_forward(r.p.a, r.n, az_fft_radix2_sp_twiddle_512);
    r.fast.fft_forward(r.f.a, r.n, az_fft_radix2_sp_twiddle_512);
}
void fuzz_fft_inverse(Run &r) {
    r.port.fft_inverse(r.p.a, r.n, az_fft_radix2_sp_twiddle_512);
    r.fast.fft_inverse(r.f.a, r.n, az_fft_radix2_sp_twiddle_512);
}
void fuzz_bit_reverse(Run &r) {
    r.port.bit_reverse(r.p.a, r.n, az_bit_rev_table);
    r.fast.bit_reverse(r.f.a, r.n, az_bit_rev_table);
}
void fuzz_split(Run &r) {
    r.port.split(r.p.a, r.p.b);
    r.fast.split(r.f.a, r.f.b);
}
void fuzz_cpx_conj(Run &r) {
    r.port.cpx_conj(r.p.a, r.p.b, r.p.c);
    r.fast.cpx_conj(r.f.a, r.f.b, r.f.c);
}
void fuzz_overlap_add(Run &r) {
    const bool two = r.in.u8() % 2 == 1;
    r.port.overlap_add(r.p.x, two ? r.p.x + 256 : nullptr, r.p.y, two ? r.p.y + 256 : nullptr, r.p.a, r.p.z);
    r.fast.overlap_add(r.f.x, two ? r.f.x + 256 : nullptr, r.f.y, two ? r.f.y + 256 : nullptr, r.f.a, r.f.z);
}
void fuzz_mix_block(Run &r) {
    const float cg = r.in.f32(), ag = r.in.f32();
    r.port.mix_block(r.p.x, r.p.y, r.p.z, r.n, cg, ag);
    r.fast.mix_block(r.f.x, r.f.y, r.f.z, r.n, cg, ag);
}
// The bounded mix on its precondition: every word a 16-bit value.
void fuzz_mix_block16(Run &r) {
    const float cg = r.in.f32(), ag = r.in.f32();
    for (int32_t *w : {r.p.x, r.p.y, r.p.z, r.f.x, r.f.y, r.f.z}) {
        for (int32_t i = 0; i < r.n; ++i) w[i] = az::asr32(w[i], 16);
    }
    r.port.mix_block16(r.p.x, r.p.y, r.p.z, r.n, cg, ag);
    r.fast.mix_block16(r.f.x, r.f.y, r.f.z, r.n, cg, ag);
}
void fuzz_highpass3(Run &r) {
    AzBiquadState sp[3], sf[3];
    for (auto &s : sp) s = {r.in.i32(), r.in.i32(), r.in.i32(), r.in.i32(), r.in.i32()};
    std::memcpy(sf, sp, sizeof sp);
    const AzBiquadCoef coef{r.in.i32(), r.in.i32(), r.in.i32(), r.in.i32(), r.in.i32()};
    const int32_t len = 1 + r.in.u8() % 255;
    int32_t *const cp[3] = {r.p.x, r.p.y, r.p.z}, *const cf[3] = {r.f.x, r.f.y, r.f.z};
    AzBiquadState *const stp[3] = {&sp[0], &sp[1], &sp[2]}, *const stf[3] = {&sf[0], &sf[1], &sf[2]};
    r.port.highpass3(cp, len, &coef, stp);
    r.fast.highpass3(cf, len, &coef, stf);
    same(sp, sf);
}

// Two configured instances, one per side, for the kernels on the record.
struct Twins {
    AudioZoomInstance *ip = Orvalis_AudioZoom_Init(), *jf = Orvalis_AudioZoom_Init();
    explicit Twins(int32_t code) {
        if (ip == nullptr || jf == nullptr) std::abort();
        Orvalis_AudioZoom_SamplingRateConfig(ip, code);
        Orvalis_AudioZoom_SamplingRateConfig(jf, code);
    }
    ~Twins() {
        same(ip->cntr, jf->cntr);
        Orvalis_AudioZoom_DeInit(ip);
        Orvalis_AudioZoom_DeInit(jf);
    }
    Twins(const Twins &) = delete;
    Twins &operator=(const Twins &) = delete;
};

void fuzz_separation(Run &r) {
    const Twins t(r.in.u8() % 7);
    AzCntrState *st[2] = {&t.ip->cntr, &t.jf->cntr};
    for (int i = 0; i < AZ_MAX_BANDS; ++i) {
        const int64_t v[4] = {static_cast<int64_t>(r.in.u32()) << (r.in.u8() % 33),
                              static_cast<int64_t>(r.in.u32()) << (r.in.u8() % 33),
                              static_cast<int64_t>(r.in.i32()) << (r.in.u8() % 32),
                              static_cast<int64_t>(r.in.i32()) << (r.in.u8() % 32)};
        for (AzCntrState *s : st) {
            s->avg_pow_left[i] = v[0], s->avg_pow_right[i] = v[1];
            s->avg_cross_re[i] = v[2], s->avg_cross_im[i] = v[3];
        }
    }
    const int32_t scale = r.in.i32();
    for (AzCntrState *s : st) {
        std::memcpy(s->cpxbuf_left, r.p.a, sizeof r.p.a);
        std::memcpy(s->cpxbuf_right, r.p.b, sizeof r.p.b);
        s->out_scale = scale;
    }
    for (int frame = 0; frame < 3; ++frame) {
        r.port.separation(&t.ip->cntr, &t.ip->tables);
        r.fast.separation(&t.jf->cntr, &t.jf->tables);
    }
}

void fuzz_limiter(Run &r) {
    const Twins t(r.in.u8() % 7);
    const int32_t len = 2 * (1 + r.in.u8() % 128);
    for (int call = 0; call < 8; ++call) {
        fill(r.p.x, 256, r.noise, r.shift % 8);
        fill(r.p.y, 256, r.noise, r.shift % 8);
        std::memcpy(r.f.x, r.p.x, sizeof r.p.x);
        std::memcpy(r.f.y, r.p.y, sizeof r.p.y);
        r.port.limiter(t.ip->cntr, az_hann_LIMIT, r.p.x, r.p.y, len, call & 1);
        r.fast.limiter(t.jf->cntr, az_hann_LIMIT, r.f.x, r.f.y, len, call & 1);
    }
}

void fuzz_delay_subtract_to16(Run &r) {
    int32_t rp[2][256], rf[2][256], centre[512];
    fill(rp[0], 256, r.noise, r.shift);
    fill(rp[1], 256, r.noise, r.shift);
    fill(centre, 512, r.noise, r.shift);
    std::memcpy(rf, rp, sizeof rp);
    const int32_t idx = r.in.u8(), count = r.in.u8() + 256 * (r.in.u8() % 2);  // up to 511
    const int32_t a = r.port.delay_subtract_to16(r.p.x, r.p.y, r.p.z, centre, rp[0], rp[1], idx, count);
    const int32_t b = r.fast.delay_subtract_to16(r.f.x, r.f.y, r.f.z, centre, rf[0], rf[1], idx, count);
    if (a != b) std::abort();
    same(rp, rf);
}

// The word passes: any length up to 511, shift 0..31.
int32_t length(Run &r) { return r.in.u8() + 256 * (r.in.u8() % 2); }

void fuzz_shift_right_pair(Run &r) {
    const int32_t len = length(r);
    r.port.shift_right_pair(r.p.x, r.p.y, len, r.shift);
    r.fast.shift_right_pair(r.f.x, r.f.y, len, r.shift);
}
void fuzz_shift_right(Run &r) {
    const int32_t len = length(r);
    r.port.shift_right(r.p.z, len, r.shift);
    r.fast.shift_right(r.f.z, len, r.shift);
}
void fuzz_shift_left_pair(Run &r) {
    const int32_t len = length(r);
    r.port.shift_left_pair(r.p.y, r.p.z, len, r.shift);
    r.fast.shift_left_pair(r.f.y, r.f.z, len, r.shift);
}
void fuzz_shift_left(Run &r) {
    const int32_t len = length(r);
    r.port.shift_left(r.p.z, len, r.shift);
    r.fast.shift_left(r.f.z, len, r.shift);
}
void fuzz_restore_to_output(Run &r) {
    const int32_t len = length(r);
    r.port.restore_to_output(r.p.x, r.p.z, len);
    r.fast.restore_to_output(r.f.x, r.f.z, len);
}
// Host frames from the words' bytes, at an even or odd 16-bit offset.
void fuzz_from_host16(Run &r) {
    const int32_t len = length(r);
    const int16_t *src = reinterpret_cast<const int16_t *>(r.p.c) + r.in.u8() % 2;
    r.port.from_host16(src, r.p.x, r.p.y, len);
    r.fast.from_host16(src, r.f.x, r.f.y, len);
}
void fuzz_to_host16(Run &r) {
    const int32_t len = length(r);
    const int offset = r.in.u8() % 2;
    r.port.to_host16(r.p.x, r.p.y, reinterpret_cast<int16_t *>(r.p.c) + offset, len);
    r.fast.to_host16(r.f.x, r.f.y, reinterpret_cast<int16_t *>(r.f.c) + offset, len);
}

// The cases by kernel, from the list: a kernel without its case above does
// not link.
using Case = void (*)(Run &);
#define AZ_FUZZ_CASE(stem, ret, params, portable) &fuzz_##stem,
constexpr Case kCases[] = {AZ_KERNELS(AZ_FUZZ_CASE)};
#undef AZ_FUZZ_CASE

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    azfuzz::Input in(data, size);
    azfuzz::Noise noise(in.u32());
    const int shift = in.u8() % 32;
    const Case kernel = kCases[in.u8() % std::size(kCases)];
    const int tiers = static_cast<int>(az_cpu_tier());
    const auto tier = static_cast<AzTier>(tiers == 0 ? 0 : 1 + in.u8() % tiers);
    const AzFastForms fast = az_tier_forms(tier);
    const AzFastForms port = az_tier_forms(AzTier::portable);

    static Words p, f;
    for (ComplexQ31 *c : {p.a, p.b, p.c})
        for (int i = 0; i < 512; ++i) c[i] = {static_cast<int32_t>(noise.next()) >> shift, static_cast<int32_t>(noise.next()) >> shift};
    for (int32_t *w : {p.x, p.y, p.z}) fill(w, 512, noise, shift);
    f = p;
    Run run{port, fast, in, noise, p, f, shift, 1 << (in.u8() % 10)};
    kernel(run);
    same(p, f);
    return 0;
}
