// The ARM-instruction forms against plain references of their formulas, on
// random and extreme words. On ARMv5TE the helpers of fixed_point_armv5e.h
// (SMULWB/SMULWT and CLZ) are held to the portable helpers and both to the
// exact formula, and the exported variants are the *_armv5e.cpp kernels. The transform tests are built on ARMv5TE
// only: elsewhere the variants are the portable stage loops that the
// references below copy, so the comparison would test nothing.
// Variants whose own tests already compare every output word with its
// formula on extreme inputs (packing, bit reversal, framing, headroom,
// limiter kernels) are not repeated here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "fixed_point.h"
#if defined(AZ_ARMV5E_FAST_FORMS)
#include "fixed_point_armv5e.h"
#endif
#include "spectral/spectral_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::Frame;

using aztest::floor_div;
using aztest::wrap32;

const int32_t kExtremeWords[] = {INT32_MIN, INT32_MIN + 1, -65536, -32769, -32768, -1, 0,
                                 1,         32767,         32768,  65535,  0x40000000, INT32_MAX};
const int16_t kExtremeHalves[] = {INT16_MIN, INT16_MIN + 1, -1, 0, 1, 0x4000, INT16_MAX};

// Words whose two halves run through the extreme 16-bit values, then random.
std::vector<int32_t> window_words() {
    std::vector<int32_t> w;
    for (int16_t hi : kExtremeHalves) {
        for (int16_t lo : kExtremeHalves) w.push_back(wrap32(int64_t{hi} * 65536 + static_cast<uint16_t>(lo)));
    }
    aztest::Rng r(0x5A17u);
    for (int i = 0; i < 64; ++i) w.push_back(r.i32());
    return w;
}

// SMULWB / SMULWT are bits 47..16 of the 48-bit product of a word and a
// half: the portable helper's formula and floor(a w / 2^16) in double
// precision (exact: |a w| < 2^47).
TEST(ArmHelpers, MultiplyHighFormsEqualPortableHelpers) {
    std::vector<int32_t> a(kExtremeWords, kExtremeWords + std::size(kExtremeWords));
    aztest::Rng r(0xA5A5u);
    for (int i = 0; i < 64; ++i) a.push_back(r.i32());
    for (int32_t x : a) {
        for (int32_t w : window_words()) {
            const int16_t lo = static_cast<int16_t>(w), hi = az::hi16(w);
            const auto exact = [x](int16_t h) {
                return static_cast<int32_t>(std::floor(static_cast<double>(x) * h / 65536.0));
            };
            ASSERT_EQ(az::mul32_lo16(x, w), az::mul32x16_hi(x, lo)) << x << " " << w;
            ASSERT_EQ(az::mul32_hi16(x, w), az::mul32x16_hi(x, hi)) << x << " " << w;
            ASSERT_EQ(az::mul32_lo16(x, w), exact(lo)) << x << " " << w;
            ASSERT_EQ(az::mul32_hi16(x, w), exact(hi)) << x << " " << w;
            ASSERT_EQ(az::shl32(az::mul32_lo16(x, w), 1), wrap32(2 * int64_t{exact(lo)})) << x << " " << w;
            ASSERT_EQ(az::shl32(az::mul32_hi16(x, w), 1), wrap32(2 * int64_t{exact(hi)})) << x << " " << w;
#if defined(AZ_ARMV5E_FAST_FORMS)
            ASSERT_EQ(az::armv5e::mul32_lo16(x, w), az::mul32_lo16(x, w)) << x << " " << w;
            ASSERT_EQ(az::armv5e::mul32_hi16(x, w), az::mul32_hi16(x, w)) << x << " " << w;
            ASSERT_EQ(az::armv5e::mul32x16_hi(x, lo), az::mul32x16_hi(x, lo)) << x << " " << w;
#endif
        }
    }
}

TEST(ArmHelpers, CountLeadingZerosIs32ForZero) {
    EXPECT_EQ(az::clz32(0u), 32);
#if defined(AZ_ARMV5E_FAST_FORMS)
    EXPECT_EQ(az::armv5e::clz32(0u), 32);
#endif
    aztest::Rng r(0xC12u);
    for (int k = 0; k < 32; ++k) {
        const uint32_t top = 1u << k;
        const uint32_t below = top > 1 ? r.next() & (top - 1) : 0u;
        ASSERT_EQ(az::clz32(top), 31 - k);
        ASSERT_EQ(az::clz32(top | below), 31 - k);
        ASSERT_EQ(az::clz32(~0u >> (31 - k)), 31 - k);
#if defined(AZ_ARMV5E_FAST_FORMS)
        for (const uint32_t x : {top, top | below, ~0u >> (31 - k)}) ASSERT_EQ(az::armv5e::clz32(x), az::clz32(x));
#endif
    }
}

#if defined(AZ_ARMV5E_FAST_FORMS)

// --- Transforms ---------------------------------------------------------------
// Plain references of the variants: the stage loops of the transforms (as
// tovelin_audiozoom.h gives them) with each twiddle
// term 2 (floor(p1 / 2^16) +- floor(p2 / 2^16)), 32-bit wrapping butterflies.

ComplexQ31 term_conj(ComplexQ31 x, ComplexQ15 w) {
    return {wrap32(2 * (floor_div(int64_t{x.re} * w.re, 65536) + floor_div(int64_t{x.im} * w.im, 65536))),
            wrap32(2 * (floor_div(int64_t{x.im} * w.re, 65536) - floor_div(int64_t{x.re} * w.im, 65536)))};
}
ComplexQ31 term(ComplexQ31 x, ComplexQ15 w) {
    return {wrap32(2 * (floor_div(int64_t{x.re} * w.re, 65536) - floor_div(int64_t{x.im} * w.im, 65536))),
            wrap32(2 * (floor_div(int64_t{x.re} * w.im, 65536) + floor_div(int64_t{x.im} * w.re, 65536)))};
}
ComplexQ31 plus(ComplexQ31 a, ComplexQ31 b) { return {wrap32(int64_t{a.re} + b.re), wrap32(int64_t{a.im} + b.im)}; }
ComplexQ31 minus(ComplexQ31 a, ComplexQ31 b) { return {wrap32(int64_t{a.re} - b.re), wrap32(int64_t{a.im} - b.im)}; }

Frame forward_reference(Frame x, const ComplexQ15 *tw) {
    const int n = static_cast<int>(x.size());
    for (int h = n / 2, groups = 1; h >= 1; h /= 2, groups *= 2) {
        for (int g = 0; g < groups; ++g) {
            for (int j = 2 * h * g; j < 2 * h * g + h; ++j) {
                const ComplexQ31 a = x[j], t = term_conj(x[j + h], tw[g]);
                x[j + h] = minus(a, t);
                x[j] = plus(a, t);
            }
        }
    }
    return x;
}

Frame inverse_reference(Frame x, const ComplexQ15 *tw) {
    for (int h = 1, groups = 256; groups >= 1; h *= 2, groups /= 2) {
        for (int g = 0; g < groups; ++g) {
            for (int j = 2 * h * g; j < 2 * h * g + h; ++j) {
                const ComplexQ31 a = x[j], b = x[j + h];
                x[j] = plus(a, b);
                x[j + h] = term(minus(a, b), tw[g]);
            }
        }
    }
    return x;
}

// Frames of full-range words (every butterfly wraps) with runs of the
// extreme words, and the shipped table or one of random and extreme phasors.
struct TransformCase {
    Frame x;
    std::vector<ComplexQ15> tw;
};

std::vector<TransformCase> transform_cases(int n) {
    aztest::Rng r(0x7F7u + static_cast<uint32_t>(n));
    const std::vector<ComplexQ15> shipped(az_fft_radix2_sp_twiddle_512, az_fft_radix2_sp_twiddle_512 + 256);
    std::vector<ComplexQ15> odd(256);
    for (int g = 0; g < 256; ++g) {
        odd[g] = g < 49 ? ComplexQ15{kExtremeHalves[g % 7], kExtremeHalves[g / 7]} : ComplexQ15{r.i16(), r.i16()};
    }
    std::vector<TransformCase> cases;
    for (const auto &tw : {shipped, odd}) {
        Frame x = aztest::random_frame(n, 31, r.next());
        for (int i = 0; i < n; i += 5) x[i] = {kExtremeWords[i % 13], kExtremeWords[(i / 13) % 13]};
        cases.push_back({x, tw});
        cases.push_back({Frame(n, ComplexQ31{INT32_MIN, INT32_MAX}), tw});
        cases.push_back({aztest::random_frame(n, 20, r.next()), tw});
    }
    return cases;
}

TEST(ArmVariants, ForwardTransformEqualsItsFormula) {
    for (int n : {32, 64, 512}) {
        for (const TransformCase &c : transform_cases(n)) {
            const Frame want = forward_reference(c.x, c.tw.data());
            Frame got = c.x;
            az_fft_radix2_dit_sp_arm(got.data(), n, c.tw.data());
            for (int i = 0; i < n; ++i) ASSERT_EQ(got[i], want[i]) << n << " element " << i;
        }
    }
}

TEST(ArmVariants, InverseTransformEqualsItsFormula) {
    for (const TransformCase &c : transform_cases(512)) {
        const Frame want = inverse_reference(c.x, c.tw.data());
        Frame got = c.x;
        az_ifft_radix2_dif_sp_arm(got.data(), 64, c.tw.data());  // n is ignored: always 512 points
        for (int i = 0; i < 512; ++i) ASSERT_EQ(got[i], want[i]) << "element " << i;
    }
}

#endif  // AZ_ARMV5E_FAST_FORMS

}  // namespace
