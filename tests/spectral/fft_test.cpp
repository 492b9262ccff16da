// Transforms and bit reversal against a double-precision DFT, the exact
// impulse cases, and the ARM-arithmetic variants against the references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "spectral/spectral_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::Frame;

const ComplexQ15 *const kTw = az_fft_radix2_sp_twiddle_512;

int log2i(int n) {
    int b = 0;
    while ((1 << b) < n) ++b;
    return b;
}

// Natural-order spectrum from the forward kernel (bit reversal by index).
Frame forward(const Frame &x) {
    Frame f = x, out(x.size());
    az_fft_radix2_dit_sp(f.data(), static_cast<int32_t>(f.size()), kTw);
    const int bits = log2i(static_cast<int>(f.size()));
    for (std::size_t r = 0; r < f.size(); ++r) out[aztest::reverse_bits(static_cast<int>(r), bits)] = f[r];
    return out;
}

// Natural-order time signal from the inverse kernel given a natural-order spectrum.
Frame inverse(const Frame &spec) {
    const int bits = log2i(static_cast<int>(spec.size()));
    Frame f(spec.size());
    for (std::size_t k = 0; k < spec.size(); ++k) f[aztest::reverse_bits(static_cast<int>(k), bits)] = spec[k];
    az_ifft_radix2_dif_sp(f.data(), static_cast<int32_t>(f.size()), kTw);
    return f;
}

// The twiddle scale (32767/32768 per product, truncation, 15-bit phasors)
// costs a few parts in 10^5 per product; on random input of components below
// 2^bits the bins are about sqrt(n) 2^bits, and the error grows with the
// stage count: this bound holds with margin at every length, and a wrong
// twiddle, sign or stage gives errors of the size of the bins themselves.
double dft_tolerance(int n, int bits) { return 1.5e-4 * std::sqrt(n) * log2i(n) * std::ldexp(1.0, bits); }

class TransformLength : public ::testing::TestWithParam<int> {};

TEST_P(TransformLength, ForwardAndInverseMatchDoubleDft) {
    const int n = GetParam();
    const Frame x = aztest::random_frame(n, 20, 1234u + static_cast<uint32_t>(n));
    EXPECT_LT(aztest::max_error(forward(x), aztest::dft(x, -1)), dft_tolerance(n, 20));
    EXPECT_LT(aztest::max_error(inverse(x), aztest::dft(x, +1)), dft_tolerance(n, 20));
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, TransformLength, ::testing::Values(2, 4, 8, 32, 64, 128, 256, 512));

TEST(Transforms, ForwardImpulseGivesFlatSpectrumExactly) {
    for (int32_t a : {1, -1, 1 << 21, -(1 << 21) - 3, INT32_MAX, INT32_MIN}) {
        Frame f(512, ComplexQ31{0, 0});
        f[0] = {a, 0};
        az_fft_radix2_dit_sp(f.data(), 512, kTw);
        az_bit_rev(f.data(), 512, az_bit_rev_table);
        for (int k = 0; k < 512; ++k) ASSERT_EQ(f[k], (ComplexQ31{a, 0})) << a << " bin " << k;
    }
}

TEST(Transforms, InverseImpulseShrinksOncePerOneBit) {
    for (int32_t a : {1 << 20, -(1 << 20), 123456789, -7, 32767}) {
        Frame f(512, ComplexQ31{0, 0});
        f[0] = {a, 0};
        az_ifft_radix2_dif_sp(f.data(), 512, kTw);
        for (int m = 0; m < 512; ++m) {
            int64_t want = a;
            for (int b = m; b != 0; b >>= 1) {
                if (b & 1) want = static_cast<int64_t>(std::floor(static_cast<double>(want) * 32767.0 / 32768.0));
            }
            ASSERT_EQ(f[m].re, want) << a << " output " << m;
            ASSERT_EQ(f[m].im, 0) << a << " output " << m;
        }
    }
    Frame f(512, ComplexQ31{0, 0});
    f[0] = {1 << 20, 0};
    az_ifft_radix2_dif_sp(f.data(), 512, kTw);
    EXPECT_EQ(f[0].re, 1 << 20);
    EXPECT_EQ(f[1].re, (1 << 20) - 32);
    EXPECT_EQ(f[511].re, (1 << 20) - 288);
}

TEST(Transforms, RoundTripReturns512TimesInput) {
    const Frame x = aztest::random_frame(512, 21, 99u);
    Frame f = x;
    az_fft_radix2_dit_sp(f.data(), 512, kTw);
    az_bit_rev(f.data(), 512, az_bit_rev_table);
    az_bit_rev(f.data(), 512, az_bit_rev_table);
    az_ifft_radix2_dif_sp(f.data(), 512, kTw);
    double peak = 0.0, err = 0.0;
    for (int m = 0; m < 512; ++m) {
        peak = std::fmax(peak, std::fmax(std::fabs(x[m].re), std::fabs(x[m].im)));
        err = std::fmax(err, std::fabs(f[m].re - 512.0 * x[m].re));
        err = std::fmax(err, std::fabs(f[m].im - 512.0 * x[m].im));
    }
    EXPECT_LT(err, 1e-3 * 512.0 * peak);
}

TEST(Transforms, ShortLengthsLeaveArrayUntouched) {
    const Frame x = aztest::random_frame(4, 30, 5u);
    for (int32_t n : {0, 1}) {
        Frame f = x;
        az_fft_radix2_dit_sp(f.data(), n, kTw);
        az_ifft_radix2_dif_sp(f.data(), n, kTw);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], x[i]) << n;
    }
    for (int32_t n : {0, 1, 2}) {
        Frame f = x;
        az_bit_rev(f.data(), n, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], x[i]) << n;
    }
}

TEST(BitReversal, EightPointsSwapsOneFourAndThreeSix) {
    Frame f(8);
    for (int i = 0; i < 8; ++i) f[i] = {i, -i};
    az_bit_rev(f.data(), 8, nullptr);
    const int want[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f[i], (ComplexQ31{want[i], -want[i]})) << i;
}

TEST(BitReversal, EqualsTableSwapsAndIsAnInvolution) {
    const Frame x = aztest::random_frame(512, 31, 77u);
    Frame ref = x, tab = x, arm = x;
    az_bit_rev(ref.data(), 512, az_bit_rev_table);
    for (int p = 0; p < 240; ++p) std::swap(tab[az_bit_rev_table[2 * p]], tab[az_bit_rev_table[2 * p + 1]]);
    az_bit_rev_arm(arm.data());
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(ref[i], x[aztest::reverse_bits(i, 9)]) << i;
        ASSERT_EQ(ref[i], tab[i]) << i;
        ASSERT_EQ(ref[i], arm[i]) << i;
    }
    az_bit_rev(ref.data(), 512, az_bit_rev_table);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(ref[i], x[i]) << i;
}

// --- Twiddle terms, isolated -------------------------------------------------
// Forward, n = 32: with x at element 16 only, the first butterfly's twiddle
// term t reaches elements 0..15 as t and 16..31 as -t untouched (every later
// butterfly adds a zero). Inverse, 512: with x at element 256 and a table that
// is zero except entry 0 = w, output 0 is x and output 256 is (-x) times w.

using aztest::floor_div;
using aztest::wrap32;

struct TwiddleCase {
    ComplexQ31 x;
    ComplexQ15 w;
};

std::vector<TwiddleCase> twiddle_cases() {
    std::vector<TwiddleCase> cases = {
        {{INT32_MAX, INT32_MAX}, {32767, 32767}},   {{INT32_MIN, INT32_MIN}, {-32768, -32768}},
        {{INT32_MIN, INT32_MAX}, {-32768, 32767}},  {{-1, -1}, {1, 1}},
        {{65535, -65537}, {32767, 0}},              {{-3, 5}, {-32768, 0}},
    };
    aztest::Rng r(2024u);
    for (int i = 0; i < 400; ++i) cases.push_back({{r.i32() >> r.below(24), r.i32()}, {r.i16(), r.i16()}});
    return cases;
}

// Reference: (sum of products) >> 15. ARM: 2 * (sum of (product >> 16)).
ComplexQ31 ref_term_conj(ComplexQ31 x, ComplexQ15 w) {
    return {wrap32(floor_div(int64_t{x.re} * w.re + int64_t{x.im} * w.im, 1 << 15)),
            wrap32(floor_div(int64_t{x.im} * w.re - int64_t{x.re} * w.im, 1 << 15))};
}
ComplexQ31 arm_term_conj(ComplexQ31 x, ComplexQ15 w) {
    return {wrap32(2 * (floor_div(int64_t{x.re} * w.re, 65536) + floor_div(int64_t{x.im} * w.im, 65536))),
            wrap32(2 * (floor_div(int64_t{x.im} * w.re, 65536) - floor_div(int64_t{x.re} * w.im, 65536)))};
}
ComplexQ31 ref_term(ComplexQ31 x, ComplexQ15 w) {
    return {wrap32(floor_div(int64_t{x.re} * w.re - int64_t{x.im} * w.im, 1 << 15)),
            wrap32(floor_div(int64_t{x.re} * w.im + int64_t{x.im} * w.re, 1 << 15))};
}
ComplexQ31 arm_term(ComplexQ31 x, ComplexQ15 w) {
    return {wrap32(2 * (floor_div(int64_t{x.re} * w.re, 65536) - floor_div(int64_t{x.im} * w.im, 65536))),
            wrap32(2 * (floor_div(int64_t{x.re} * w.im, 65536) + floor_div(int64_t{x.im} * w.re, 65536)))};
}

using TransformFn = void (*)(ComplexQ31 *, int32_t, const ComplexQ15 *);

ComplexQ31 forward_term(TransformFn fn, const TwiddleCase &c) {
    Frame f(32, ComplexQ31{0, 0});
    std::vector<ComplexQ15> tw(16, ComplexQ15{0, 0});
    tw[0] = c.w;
    f[16] = c.x;
    fn(f.data(), 32, tw.data());
    for (int i = 1; i < 16; ++i) EXPECT_EQ(f[i], f[0]);
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(f[i].re, wrap32(-int64_t{f[0].re}));
        EXPECT_EQ(f[i].im, wrap32(-int64_t{f[0].im}));
    }
    return f[0];
}

ComplexQ31 inverse_term(TransformFn fn, const TwiddleCase &c) {
    Frame f(512, ComplexQ31{0, 0});
    std::vector<ComplexQ15> tw(256, ComplexQ15{0, 0});
    tw[0] = c.w;
    f[256] = c.x;
    fn(f.data(), 512, tw.data());
    EXPECT_EQ(f[0], c.x);
    return f[256];
}

TEST(TwiddleTerms, ReferenceAndArmFormsFollowTheirRounding) {
    for (const TwiddleCase &c : twiddle_cases()) {
        const ComplexQ31 neg_x = {wrap32(-int64_t{c.x.re}), wrap32(-int64_t{c.x.im})};
        const ComplexQ31 got[4] = {forward_term(az_fft_radix2_dit_sp, c), forward_term(az_fft_radix2_dit_sp_arm, c),
                                   inverse_term(az_ifft_radix2_dif_sp, c), inverse_term(az_ifft_radix2_dif_sp_arm, c)};
        const ComplexQ31 want[4] = {ref_term_conj(c.x, c.w), arm_term_conj(c.x, c.w), ref_term(neg_x, c.w),
                                    arm_term(neg_x, c.w)};
        for (int v = 0; v < 4; ++v) ASSERT_EQ(got[v], want[v]) << v << " x " << c.x.re << "," << c.x.im;
        for (int v = 1; v < 4; v += 2) {
            // Even, and within 3 units of the reference (modulo 2^32).
            EXPECT_EQ(got[v].re & 1, 0);
            EXPECT_EQ(got[v].im & 1, 0);
            EXPECT_LE(std::abs(static_cast<int32_t>(static_cast<uint32_t>(got[v].re) - static_cast<uint32_t>(got[v - 1].re))), 3);
            EXPECT_LE(std::abs(static_cast<int32_t>(static_cast<uint32_t>(got[v].im) - static_cast<uint32_t>(got[v - 1].im))), 3);
        }
    }
}

// Whole transforms: the variants stay as close to the exact DFT as the
// references, for every length the forward variant accepts.
TEST(ArmTransforms, MatchDoubleDftLikeTheReferences) {
    for (int n : {32, 128, 512}) {
        const Frame x = aztest::random_frame(n, 20, 31u + static_cast<uint32_t>(n));
        Frame f = x;
        az_fft_radix2_dit_sp_arm(f.data(), n, kTw);
        Frame nat(n);
        for (int r = 0; r < n; ++r) nat[aztest::reverse_bits(r, log2i(n))] = f[r];
        EXPECT_LT(aztest::max_error(nat, aztest::dft(x, -1)), dft_tolerance(n, 20)) << n;
    }
    const Frame x = aztest::random_frame(512, 20, 8u);
    Frame f(512);
    for (int k = 0; k < 512; ++k) f[aztest::reverse_bits(k, 9)] = x[k];
    az_ifft_radix2_dif_sp_arm(f.data(), 0, kTw);  // n is ignored: always 512 points
    EXPECT_LT(aztest::max_error(f, aztest::dft(x, +1)), dft_tolerance(512, 20));
}

}  // namespace
