// The selected forms of the chain's fused passes (az_fast_forms()
// .delay_subtract_to16 and .restore_to_output) against the portable ones,
// bit for bit: outputs, both rings and the returned index, from every kind
// of ring position (runs that wrap at the ring's end, several times for
// more than 256 samples), lengths around the forms' four- and eight-word
// turns, random and extreme words whose differences wrap.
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

TEST(BlockChainFastForm, DelaySubtractTo16EqualsPortable) {
    Rng rng(31);
    for (const int32_t n : {0, 1, 3, 4, 5, 100, 255, 256, 257, 600}) {
        for (const int32_t idx : {0, 1, 2, 128, 200, 253, 255}) {
            const auto len = static_cast<std::size_t>(n) + 2;  // two guard words
            const std::vector<int32_t> l = words(rng, len), r = words(rng, len), c = words(rng, len);
            const std::vector<int32_t> cntr = words(rng, len), ring_l = words(rng, 256), ring_r = words(rng, 256);
            std::vector<int32_t> wl = l, wr = r, wc = cntr, wrl = ring_l, wrr = ring_r;
            std::vector<int32_t> gl = l, gr = r, gc = cntr, grl = ring_l, grr = ring_r;
            const int32_t want =
                az::delay_subtract_to16(wl.data(), wr.data(), wc.data(), c.data(), wrl.data(), wrr.data(), idx, n);
            const int32_t got = az_fast_forms().delay_subtract_to16(gl.data(), gr.data(), gc.data(), c.data(),
                                                                    grl.data(), grr.data(), idx, n);
            ASSERT_EQ(want, got) << n << " at " << idx;
            ASSERT_EQ(wl, gl) << n << " at " << idx;
            ASSERT_EQ(wr, gr) << n << " at " << idx;
            ASSERT_EQ(wc, gc) << n << " at " << idx;
            ASSERT_EQ(wrl, grl) << n << " at " << idx;
            ASSERT_EQ(wrr, grr) << n << " at " << idx;
        }
    }
}

TEST(BlockChainFastForm, RestoreToOutputEqualsPortable) {
    Rng rng(32);
    for (const int32_t n : {0, 1, 7, 8, 9, 256, 300}) {
        const auto len = static_cast<std::size_t>(n) + 2;
        const std::vector<int32_t> l = words(rng, len), r = words(rng, len);
        std::vector<int32_t> wl = l, wr = r, gl = l, gr = r;
        az::restore_to_output(wl.data(), wr.data(), n);
        az_fast_forms().restore_to_output(gl.data(), gr.data(), n);
        ASSERT_EQ(wl, gl) << n;
        ASSERT_EQ(wr, gr) << n;
    }
}

}  // namespace
