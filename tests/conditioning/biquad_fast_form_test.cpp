// The selected form of the three-channel high-pass
// (az_fast_forms().highpass3; ARMv5TE assembly) against the portable
// sections, bit for bit: outputs and all five memory words, for the
// shipped coefficient sets and random Q30 words, random and extreme
// memories and inputs (full 32-bit words too, whose << 6 wraps), and
// lengths from 1 up, continued over several calls.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "conditioning/conditioning.h"
#include "fast_forms.h"
#include "test_util.h"

namespace {

using aztest::Rng;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

int32_t extreme_or_random(Rng &rng) {
    const int32_t extremes[] = {kMin, kMax, 0, -1, 1, 32767, -32768};
    return rng.below(4) == 0 ? extremes[rng.below(7)] : rng.i32();
}

TEST(BiquadFastForm, ThreeChannelsEqualPortable) {
    Rng rng(31);
    std::vector<AzBiquadCoef> sets = {fCoeff_HPF_48k, fCoeff_HPF_44k, fCoeff_HPF_16k, fCoeff_HPF_8k};
    for (int i = 0; i < 12; ++i) {
        sets.push_back({extreme_or_random(rng), extreme_or_random(rng), extreme_or_random(rng),
                        extreme_or_random(rng), extreme_or_random(rng)});
    }
    for (const AzBiquadCoef &coef : sets) {
        AzBiquadState want[3], got[3];
        for (int c = 0; c < 3; ++c) {
            want[c] = {extreme_or_random(rng), extreme_or_random(rng), extreme_or_random(rng),
                       extreme_or_random(rng), extreme_or_random(rng)};
            if (rng.below(3) == 0) want[c] = {0, 0, 0, 0, 0};
            got[c] = want[c];
        }
        for (const int32_t n : {1, 2, 7, 17, 256, 255}) {
            std::vector<int32_t> in[3];
            for (auto &ch : in) {
                ch.resize(static_cast<std::size_t>(n));
                const bool full_words = rng.below(4) == 0;
                for (auto &v : ch) v = full_words ? rng.i32() : rng.i16();
            }
            std::vector<int32_t> w[3] = {in[0], in[1], in[2]}, g[3] = {in[0], in[1], in[2]};
            int32_t *const wch[3] = {w[0].data(), w[1].data(), w[2].data()};
            int32_t *const gch[3] = {g[0].data(), g[1].data(), g[2].data()};
            AzBiquadState *const wst[3] = {&want[0], &want[1], &want[2]};
            AzBiquadState *const gst[3] = {&got[0], &got[1], &got[2]};
            az::highpass3_portable(wch, n, &coef, wst);
            az_fast_forms().highpass3(gch, n, &coef, gst);
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(w[c], g[c]) << "n " << n << " channel " << c;
                ASSERT_EQ(0, std::memcmp(&want[c], &got[c], sizeof want[c])) << "n " << n << " channel " << c;
            }
        }
    }
}

}  // namespace
