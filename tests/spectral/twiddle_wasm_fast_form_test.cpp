// The WebAssembly SIMD twiddle product of 32-bit lanes (twiddle_wasm.h)
// against TwiddleQ15, bit for bit: every twiddle of the library's table and
// the extreme ones, four different twiddles across the lanes, on extreme
// words (bit 15 of the low half set or clear, the high half at its limits)
// and random ones; the products by the unit twiddles (32767, 0) and
// (0, 32767) without dot products, the same way. And the table is what the
// transforms' SIMD forms check for at load (parts within [-32767, 32767],
// the unit twiddles first): otherwise they would quietly hand every call to
// the portable kernels.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "spectral/fft_core.h"
#include "spectral/twiddle_wasm.h"
#include "test_util.h"

namespace {

using aztest::Rng;

TEST(TwiddleWasm, TableSuitsTheSimdForms) {
    const ComplexQ15 *t = az_fft_radix2_sp_twiddle_512;
    for (int g = 0; g < 256; ++g) {
        EXPECT_NE(t[g].re, -32768) << g;
        EXPECT_NE(t[g].im, -32768) << g;
    }
    EXPECT_TRUE(t[0].re == 32767 && t[0].im == 0 && t[1].re == 0 && t[1].im == 32767);
}

TEST(TwiddleWasm, ProductsEqualTwiddleQ15) {
    std::vector<ComplexQ15> twiddles(az_fft_radix2_sp_twiddle_512, az_fft_radix2_sp_twiddle_512 + 256);
    for (const int16_t a : {32767, -32767, 0, 1, -1}) {
        for (const int16_t b : {32767, -32767, 0, 1, -1}) twiddles.push_back({a, b});
    }
    Rng rng(2027);
    while (twiddles.size() % 4 != 0 || twiddles.size() < 400) {
        const int16_t re = rng.i16(), im = rng.i16();
        twiddles.push_back({re == -32768 ? int16_t{-32767} : re, im == -32768 ? int16_t{-32767} : im});
    }
    std::vector<int32_t> words = {INT32_MAX, INT32_MIN, 0xFFFF, 0x8000, 0x7FFF, -0x8000, -0x7FFF, -0x10000, 0, 1, -1,
                                  0x7FFF8000, 0x7FFF7FFF, static_cast<int32_t>(0x80008000), static_cast<int32_t>(0x80007FFF)};
    const std::size_t extremes = words.size();
    while (words.size() < 64) words.push_back(rng.i32());

    using az::wasm::Quad;
    for (std::size_t t = 0; t < twiddles.size(); t += 4) {
        const v128_t w = wasm_v128_load(&twiddles[t]);
        const az::wasm::Factors conj = az::wasm::conj_factors(w), plain = az::wasm::factors(w);
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (std::size_t j = 0; j < words.size(); ++j) {
                // Lane k takes (words[i], words[j]) rotated by k places for
                // extreme pairs, random words elsewhere.
                ComplexQ31 x[4];
                for (std::size_t k = 0; k < 4; ++k) {
                    x[k] = i < extremes && j < extremes ? ComplexQ31{words[(i + k) % extremes], words[(j + 3 * k) % extremes]}
                                                        : ComplexQ31{rng.i32(), rng.i32()};
                }
                const Quad q = {wasm_i32x4_make(x[0].re, x[1].re, x[2].re, x[3].re),
                                wasm_i32x4_make(x[0].im, x[1].im, x[2].im, x[3].im)};
                const Quad got[2] = {az::wasm::rotate(q, conj), az::wasm::rotate(q, plain)};
                int32_t re[2][4], im[2][4];
                for (int d = 0; d < 2; ++d) {
                    std::memcpy(re[d], &got[d].re, sizeof re[d]);
                    std::memcpy(im[d], &got[d].im, sizeof im[d]);
                }
                for (std::size_t k = 0; k < 4; ++k) {
                    const ComplexQ31 c = az::TwiddleQ15::mul_conj(x[k], twiddles[t + k]);
                    const ComplexQ31 m = az::TwiddleQ15::mul(x[k], twiddles[t + k]);
                    ASSERT_EQ(c.re, re[0][k]) << "conj, twiddle " << t + k << ", x " << x[k].re << " " << x[k].im;
                    ASSERT_EQ(c.im, im[0][k]) << "conj, twiddle " << t + k << ", x " << x[k].re << " " << x[k].im;
                    ASSERT_EQ(m.re, re[1][k]) << "mul, twiddle " << t + k << ", x " << x[k].re << " " << x[k].im;
                    ASSERT_EQ(m.im, im[1][k]) << "mul, twiddle " << t + k << ", x " << x[k].re << " " << x[k].im;
                }
            }
        }
    }
}

TEST(TwiddleWasm, UnitTwiddleProductsEqualTwiddleQ15) {
    // Words whose low 15 bits are zero or not, at and near the limits.
    Rng rng(2028);
    std::vector<int32_t> words = {INT32_MAX, INT32_MIN, INT32_MIN + 1, 0x7FFF8000, 0x8000, 0x7FFF, -0x8000, -0x7FFF,
                                  -0x8001, 0, 1, -1, 0x40000000, -0x40000000};
    while (words.size() % 4 != 0 || words.size() < 4096) words.push_back(rng.i32() >> rng.below(32));
    for (std::size_t i = 0; i < words.size(); i += 4) {
        const v128_t x = wasm_v128_load(&words[i]);
        int32_t unit[4], neg_unit[4];
        wasm_v128_store(unit, az::wasm::times_unit(x));
        wasm_v128_store(neg_unit, az::wasm::times_neg_unit(x));
        for (std::size_t k = 0; k < 4; ++k) {
            // x times 32767, and times -32767 (the imaginary part of x conj(j)).
            const ComplexQ31 c = az::TwiddleQ15::mul_conj({words[i + k], 0}, {0, 32767});
            ASSERT_EQ(az::TwiddleQ15::mul_conj({words[i + k], 0}, {32767, 0}).re, unit[k]) << words[i + k];
            ASSERT_EQ(c.im, neg_unit[k]) << words[i + k];
        }
    }
}

}  // namespace

#endif  // AZ_WASM_SIMD_FAST_FORMS
