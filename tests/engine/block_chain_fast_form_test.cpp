// The selected form of the chain's output pass (az_fast_forms()
// .restore_to_output) against the portable one, bit for bit: lengths around
// the form's eight-word turns (0 included), random and extreme words whose
// shifted bits wrap, and no word past the length touched. (The delay pass
// has its test in delay_fast_form_test.cpp.)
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
        az::restore_to_output(wl.data(), wr.data(), n);
        az_fast_forms().restore_to_output(gl.data(), gr.data(), n);
        ASSERT_EQ(wl, gl) << n;
        ASSERT_EQ(wr, gr) << n;
    }
}

}  // namespace
