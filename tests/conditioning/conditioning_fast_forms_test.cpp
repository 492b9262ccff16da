// The conditioning fast forms against the portable kernels, bit for bit:
// the three-channel high-pass against the portable section on each channel
// (random and extreme words: the << 6 and the accumulator wrap, the output
// saturates; arbitrary coefficients and states; lengths with tails below
// four samples), and the limiter over runs of calls whose peaks cross the
// ceiling, with every byte of the limiter state compared.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "conditioning/conditioning.h"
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

using LimiterFastForm = aztest::FastFormsTest;

TEST_F(LimiterFastForm, RunsOfCallsMatchPortable) {
    for (int32_t rate : {48000, 32000, 16000}) {
        for (int32_t pair : {0, 1}) {
            aztest::InstancePtr a = aztest::make_instance(), b = aztest::make_instance();
            a->sample_rate = b->sample_rate = rate;
            az_limiter_init(a.get());
            az_limiter_init(b.get());
            aztest::Rng r(static_cast<uint32_t>(rate + pair));
            for (int call = 0; call < 80; ++call) {
                static constexpr int32_t kLengths[] = {256, 256, 2, 6, 16, 18, 254, 128};
                const int32_t n = kLengths[r.below(8)];
                // Quiet, loud (above the ceiling, gains engage) or wild words.
                const int kind = static_cast<int>(r.below(3));
                std::vector<int32_t> l(static_cast<std::size_t>(n)), rt(l.size());
                const std::vector<int32_t> wild = aztest::extreme_words(2 * l.size(), r.next());
                for (std::size_t i = 0; i < l.size(); ++i) {
                    l[i] = kind == 2 ? wild[2 * i] : r.i32() >> (kind == 0 ? 6 : 1);
                    rt[i] = kind == 2 ? wild[2 * i + 1] : r.i32() >> (kind == 0 ? 6 : 1);
                }
                std::vector<int32_t> la = l, ra = rt;
                az::limit_block(a->cntr, az_hann_LIMIT, la.data(), ra.data(), n, pair);
                fast.limiter(b->cntr, az_hann_LIMIT, l.data(), rt.data(), n, pair);
                ASSERT_TRUE(aztest::same_bits(la, l) && aztest::same_bits(ra, rt)) << rate << " call " << call;
                ASSERT_EQ(std::memcmp(&a->cntr, &b->cntr, sizeof(AzCntrState)), 0) << rate << " call " << call;
            }
        }
    }
}

}  // namespace
