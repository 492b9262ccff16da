// The selected fast forms of the transforms and the bit reversal against the
// portable kernels, bit for bit, on random and extreme words (sums that
// wrap), with the library's twiddles and with arbitrary ones.
#include <gtest/gtest.h>

#include <vector>

#include "fast_forms_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::FastFormsTest;

std::vector<ComplexQ31> complex_words(int n, uint32_t seed) {
    const std::vector<int32_t> w = aztest::extreme_words(2 * static_cast<std::size_t>(n), seed);
    std::vector<ComplexQ31> v(n);
    for (int i = 0; i < n; ++i) v[i] = {w[2 * i], w[2 * i + 1]};
    return v;
}

// Arbitrary Q15 twiddles, with entries whose real or imaginary part (or
// both) is zero and the extreme -32768 among them.
std::vector<ComplexQ15> odd_twiddles(uint32_t seed) {
    aztest::Rng r(seed);
    std::vector<ComplexQ15> t(256);
    for (auto &w : t) {
        w = {r.i16(), r.i16()};
        switch (r.below(6)) {
        case 0: w.re = 0; break;
        case 1: w.im = 0; break;
        case 2: w = {0, 0}; break;
        case 3: w = {-32768, -32768}; break;
        default: break;
        }
    }
    return t;
}

using Kernel = void (*)(ComplexQ31 *, int32_t, const ComplexQ15 *);

void expect_same_transform(Kernel portable, Kernel fast, int n, const ComplexQ15 *twiddle, uint32_t seed) {
    std::vector<ComplexQ31> a = complex_words(n, seed), b = a;
    portable(a.data(), n, twiddle);
    fast(b.data(), n, twiddle);
    EXPECT_TRUE(aztest::same_bits(a, b)) << "n " << n << " seed " << seed;
}

TEST_F(FastFormsTest, TransformsMatchPortableOnWrappingWords) {
    const std::vector<ComplexQ15> odd = odd_twiddles(77);
    for (int n : {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            for (const ComplexQ15 *tw : {az_fft_radix2_sp_twiddle_512, odd.data()}) {
                expect_same_transform(az_fft_radix2_dit_sp, fast.fft_forward, n, tw, seed);
                expect_same_transform(az_ifft_radix2_dif_sp, fast.fft_inverse, n, tw, seed);
            }
        }
    }
}

// The system's use: windowed frames below 2^22, forward and inverse in turn.
TEST_F(FastFormsTest, TransformsMatchPortableOnFrames) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        std::vector<ComplexQ31> a(512), b;
        aztest::Rng r(seed);
        for (auto &c : a) c = {r.i32() >> 10, r.i32() >> 10};
        b = a;
        az_fft_radix2_dit_sp(a.data(), 512, az_fft_radix2_sp_twiddle_512);
        az_ifft_radix2_dif_sp(a.data(), 512, az_fft_radix2_sp_twiddle_512);
        fast.fft_forward(b.data(), 512, az_fft_radix2_sp_twiddle_512);
        fast.fft_inverse(b.data(), 512, az_fft_radix2_sp_twiddle_512);
        EXPECT_TRUE(aztest::same_bits(a, b)) << "seed " << seed;
    }
}

TEST_F(FastFormsTest, BitReversalMatchesPortable) {
    for (int n : {0, 2, 4, 8, 64, 256, 512}) {
        std::vector<ComplexQ31> a = complex_words(n, 5), b = a;
        az_bit_rev(a.data(), n, az_bit_rev_table);
        fast.bit_reverse(b.data(), n, az_bit_rev_table);
        EXPECT_TRUE(aztest::same_bits(a, b)) << "n " << n;
    }
}

}  // namespace
