// The selected fast forms of the spectral kernels against the portable
// kernels, bit for bit, on random and extreme words (sums and products that
// wrap): the transforms with the library's twiddles and with arbitrary ones,
// the bit reversal, the framing kernels and the split.
#include <gtest/gtest.h>

#include <vector>

#include "fast_forms_util.h"
#include "tovelin_audiozoom.h"

namespace {

using SpectralFastForm = aztest::FastFormsTest;

// Draws 2n words and takes them in turn as real and imaginary parts. The tests rely on equal seeds
// giving equal words, so a printed seed and length are enough to rebuild a failing input.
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
    // 256 entries, the size of the library's table, so either can be passed for each length up to
    // 512.
    std::vector<ComplexQ15> t(256);
    for (auto &w : t) {
        // A braced list is evaluated left to right, so the real part is always drawn first and a
        // seed gives the same table with each compiler.
        w = {r.i16(), r.i16()};
        switch (r.below(6)) {
        case 0: w.re = 0; break;
        case 1: w.im = 0; break;
        case 2: w = {0, 0}; break;
        // -32768 has no positive counterpart in 16 bits, so this entry exposes a form that negates
        // a twiddle part at that width. Draws 4 and 5 keep the random pair.
        case 3: w = {-32768, -32768}; break;
        default: break;
        }
    }
    return t;
}

using Kernel = void (*)(ComplexQ31 *, int32_t, const ComplexQ15 *);

// Both kernels work in place, so each gets its own copy of the same input.
void expect_same_transform(Kernel portable, Kernel fast, int n, const ComplexQ15 *twiddle, uint32_t seed) {
    std::vector<ComplexQ31> a = complex_words(n, seed), b = a;
    portable(a.data(), n, twiddle);
    fast(b.data(), n, twiddle);
    EXPECT_TRUE(aztest::same_bits(a, b)) << "n " << n << " seed " << seed;
}

TEST_F(SpectralFastForm, TransformsMatchPortableOnWrappingWords) {
    const std::vector<ComplexQ15> odd = odd_twiddles(77);
    // Lengths 0 and 1 have no butterfly to compute, and the short lengths reach any special
    // handling a fast form has for blocks too small for its vectors.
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
TEST_F(SpectralFastForm, TransformsMatchPortableOnFrames) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        std::vector<ComplexQ31> a(512), b;
        aztest::Rng r(seed);
        // The shift by 10 leaves components in [-2^21, 2^21). A bin is then at most 512 * sqrt(2)
        // * 2^21, about 1.52e9, which fits in 32 bits, unlike the wrapping words of the test
        // above.
        for (auto &c : a) c = {r.i32() >> 10, r.i32() >> 10};
        b = a;
        az_fft_radix2_dit_sp(a.data(), 512, az_fft_radix2_sp_twiddle_512);
        // The inverse takes the forward output as it stands, with no bit reversal between them.
        // Each chain uses its own kernels throughout, so a difference in the fast forward
        // transform is carried into the final comparison.
        az_ifft_radix2_dif_sp(a.data(), 512, az_fft_radix2_sp_twiddle_512);
        fast.fft_forward(b.data(), 512, az_fft_radix2_sp_twiddle_512);
        fast.fft_inverse(b.data(), 512, az_fft_radix2_sp_twiddle_512);
        EXPECT_TRUE(aztest::same_bits(a, b)) << "seed " << seed;
    }
}

TEST_F(SpectralFastForm, BitReversalMatchesPortable) {
    for (int n : {0, 2, 4, 8, 64, 256, 512}) {
        // Bit reversal only moves elements, so one seed per length is enough.
        std::vector<ComplexQ31> a = complex_words(n, 5), b = a;
        az_bit_rev(a.data(), n, az_bit_rev_table);
        fast.bit_reverse(b.data(), n, az_bit_rev_table);
        EXPECT_TRUE(aztest::same_bits(a, b)) << "n " << n;
    }
}

std::vector<int32_t> words(int n, uint32_t seed) { return aztest::extreme_words(static_cast<std::size_t>(n), seed); }

TEST_F(SpectralFastForm, FillMatchesPortable) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // The offsets of 100 and 200 exceed the 20 seeds, so the three inputs never share a seed.
        // Otherwise a swap of left, right and window could go unnoticed.
        const std::vector<int32_t> l = words(256, seed), r = words(256, seed + 100), w = words(256, seed + 200);
        // Both outputs start as zeros, so an element that neither form writes would compare equal.
        std::vector<ComplexQ31> a(256), b(256);
        az_fill_cpxbuf(l.data(), r.data(), a.data(), w.data());
        fast.fill(l.data(), r.data(), b.data(), w.data());
        EXPECT_TRUE(aztest::same_bits(a, b)) << "seed " << seed;
    }
}

// Whatever the three arrays hold beforehand, bins 257..511 included.
TEST_F(SpectralFastForm, CompletionMatchesPortable) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::vector<ComplexQ31> a[3], b[3];
        // Seeds 3, 4, 5 for the first round, 6, 7, 8 for the next: no array repeats another. All
        // 512 bins of each are compared afterwards, so a stray write by one form is caught as
        // well.
        for (int k = 0; k < 3; ++k) b[k] = a[k] = complex_words(512, seed * 3 + k);
        az_get_cpx_conj(a[0].data(), a[1].data(), a[2].data());
        fast.completion(b[0].data(), b[1].data(), b[2].data());
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(aztest::same_bits(a[k], b[k])) << "seed " << seed << " array " << k;
    }
}

// Both forms of the overlap-add: one output (the system's) and two.
TEST_F(SpectralFastForm, OverlapAddMatchesPortable) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<ComplexQ31> spec = complex_words(512, seed);
        const std::vector<int32_t> win = words(512, seed + 1);
        for (bool two : {false, true}) {
            // The first index is the form (0 portable, 1 fast) and the second the output channel.
            // Both forms must start from identical contents, because the history feeds the result
            // and elements left alone are compared too.
            std::vector<int32_t> out[2][2] = {{words(256, 9), words(256, 10)}, {words(256, 9), words(256, 10)}};
            std::vector<int32_t> hist[2][2] = {{words(256, seed + 2), words(256, seed + 3)},
                                               {words(256, seed + 2), words(256, seed + 3)}};
            // The second output and its history are passed as null together to select the
            // one-output form.
            az_overlabadd(out[0][0].data(), two ? out[0][1].data() : nullptr, hist[0][0].data(),
                          two ? hist[0][1].data() : nullptr, spec.data(), win.data());
            fast.overlap_add(out[1][0].data(), two ? out[1][1].data() : nullptr, hist[1][0].data(),
                             two ? hist[1][1].data() : nullptr, spec.data(), win.data());
            for (int c = 0; c < 2; ++c) {
                EXPECT_TRUE(aztest::same_bits(out[0][c], out[1][c])) << "seed " << seed << " two " << two;
                // The history is what the next frame would be added to, so an error there might
                // not show in this call's output.
                EXPECT_TRUE(aztest::same_bits(hist[0][c], hist[1][c])) << "seed " << seed << " two " << two;
            }
        }
    }
}

// Every element of Y is written: it starts out different in the two runs.
TEST_F(SpectralFastForm, SplitMatchesPortable) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::vector<ComplexQ31> za = complex_words(512, seed), zb = za;
        std::vector<ComplexQ31> ya = complex_words(512, seed + 50), yb = complex_words(512, seed + 60);
        // The portable split halves toward zero, so a fast form that used a plain arithmetic shift
        // would fail here: a sum of -3 must give -1, not -2.
        az_doubleDFT(za.data(), ya.data());
        fast.split(zb.data(), yb.data());
        // z is both input and output, so it starts equal in the two runs, unlike y.
        EXPECT_TRUE(aztest::same_bits(za, zb)) << "seed " << seed;
        EXPECT_TRUE(aztest::same_bits(ya, yb)) << "seed " << seed;
    }
}

}  // namespace
