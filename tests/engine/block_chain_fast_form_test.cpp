// The selected forms of the chain's output pass (az_fast_forms()
// .restore_to_output) and of the processing call's host conversions
// (.from_host16, .to_host16) against the portable ones, bit for bit: lengths
// around the forms' eight-word turns (0 included), random and extreme words
// whose shifted or dropped bits wrap, and no word past the length touched.
// (The delay pass has its test in delay_fast_form_test.cpp.)
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/engine.h"
#include "fast_forms.h"
#include "test_util.h"

namespace {

using aztest::Rng;

std::vector<int32_t> words(Rng &rng, std::size_t n) {
    constexpr int32_t kExtremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, -1,
                                     0x10000, -0x10000, 0x1FFFFFFF, static_cast<int32_t>(0xE0000000)};
    std::vector<int32_t> v(n);
    for (auto &x : v) x = rng.below(4) == 0 ? kExtremes[rng.below(std::size(kExtremes))] : rng.i32();
    return v;
}

TEST(BlockChainFastForm, RestoreToOutputEqualsPortable) {
    Rng rng(32);
    for (const int32_t n : {0, 1, 7, 8, 9, 256, 300}) {
        const auto len = static_cast<std::size_t>(n) + 2;
        const std::vector<int32_t> l = words(rng, len), r = words(rng, len);
        std::vector<int32_t> wl = l, wr = r, gl = l, gr = r;
        az::restore_to_output_portable(wl.data(), wr.data(), n);
        az_fast_forms().restore_to_output(gl.data(), gr.data(), n);
        ASSERT_EQ(wl, gl) << n;
        ASSERT_EQ(wr, gr) << n;
    }
}

TEST(BlockChainFastForm, HostConversionsEqualPortable) {
    Rng rng(33);
    for (const int32_t n : {0, 1, 7, 8, 9, 256, 300, 2048}) {
        const auto len = static_cast<std::size_t>(n) + 2;
        // Host frames from random words: every 16-bit value, extremes included.
        const std::vector<int32_t> frames = words(rng, len);
        std::vector<int16_t> src(2 * len);
        for (std::size_t i = 0; i < len; ++i) {
            src[2 * i] = static_cast<int16_t>(frames[i]);
            src[2 * i + 1] = static_cast<int16_t>(frames[i] >> 16);
        }
        const std::vector<int32_t> l = words(rng, len), r = words(rng, len);
        std::vector<int32_t> wl = l, wr = r, gl = l, gr = r;
        az::from_host16_portable(src.data(), wl.data(), wr.data(), n);
        az_fast_forms().from_host16(src.data(), gl.data(), gr.data(), n);
        ASSERT_EQ(wl, gl) << n;
        ASSERT_EQ(wr, gr) << n;
        // Out: words of any value (only their low halves reach the host).
        const std::vector<int16_t> d0(2 * len, 0x5A5A);
        std::vector<int16_t> wd = d0, gd = d0;
        az::to_host16_portable(l.data(), r.data(), wd.data(), n);
        az_fast_forms().to_host16(l.data(), r.data(), gd.data(), n);
        ASSERT_EQ(wd, gd) << n;
    }
}

}  // namespace
