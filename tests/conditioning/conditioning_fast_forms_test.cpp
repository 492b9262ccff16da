// The three-channel high-pass fast form against the portable section on
// each channel, bit for bit: random and extreme words (the << 6 and the
// accumulator wrap, the output saturates), arbitrary coefficients and
// states, every length from 1 (tails below four samples included).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fast_forms_util.h"
#include "tovelin_audiozoom.h"

namespace {

using HighpassFastForm = aztest::FastFormsTest;

struct Channels {
    std::vector<int32_t> w[3];
    AzBiquadState st[3];
};

Channels random_channels(int32_t n, uint32_t seed, bool extreme) {
    aztest::Rng r(seed);
    Channels c;
    for (int k = 0; k < 3; ++k) {
        c.w[k] = extreme ? aztest::extreme_words(static_cast<std::size_t>(n), r.next())
                         : std::vector<int32_t>(static_cast<std::size_t>(n));
        if (!extreme)
            for (auto &v : c.w[k]) v = r.i16();
        c.st[k] = extreme ? AzBiquadState{r.i32(), r.i32(), r.i32(), r.i32(), r.i32()} : AzBiquadState{};
    }
    return c;
}

TEST_F(HighpassFastForm, MatchesPortableSections) {
    aztest::Rng r(2024);
    const AzBiquadCoef odd{r.i32(), r.i32(), r.i32(), r.i32(), r.i32()};
    const AzBiquadCoef extreme{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (const AzBiquadCoef *coef : {&fCoeff_HPF_48k, &fCoeff_HPF_16k, &odd, &extreme}) {
        for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 256, 257, 259}) {
            for (bool wild : {false, true}) {
                const Channels in = random_channels(n, static_cast<uint32_t>(n * 7 + wild), wild);
                Channels a = in, b = in;
                for (int k = 0; k < 3; ++k) Tavo_BQ_narrow_sh2sh(a.w[k].data(), n, coef, &a.st[k]);
                int32_t *const ch[3] = {b.w[0].data(), b.w[1].data(), b.w[2].data()};
                AzBiquadState *const st[3] = {&b.st[0], &b.st[1], &b.st[2]};
                fast.highpass3(ch, n, coef, st);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_TRUE(aztest::same_bits(a.w[k], b.w[k])) << "n " << n << " channel " << k;
                    EXPECT_EQ(std::memcmp(&a.st[k], &b.st[k], sizeof(AzBiquadState)), 0) << "n " << n << " channel " << k;
                }
            }
        }
    }
}

}  // namespace
