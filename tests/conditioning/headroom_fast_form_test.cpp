// The selected forms of the headroom shifts (az_fast_forms().shift_*)
// against the portable shift_right_pair, shift_left_pair and shift_left,
// bit for bit: every shift 0..31, lengths around the forms' eight-word turns
// (0 included), random and extreme words (-2^31, 2^31 - 1, values whose
// shifted bits wrap), and no word past the length touched.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "conditioning/conditioning.h"
#include "fast_forms.h"
#include "test_util.h"

namespace {

using aztest::Rng;

std::vector<int32_t> words(Rng &rng, std::size_t n) {
    constexpr int32_t kExtremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, -1,
                                     1, 0x40000000, -0x40000000, 0x0000FFFF, static_cast<int32_t>(0xFFFF0000)};
    std::vector<int32_t> v(n);
    for (auto &x : v) x = rng.below(4) == 0 ? kExtremes[rng.below(std::size(kExtremes))] : rng.i32();
    return v;
}

TEST(HeadroomFastForm, ShiftsEqualPortable) {
    const AzFastForms &fast = az_fast_forms();
    Rng rng(21);
    constexpr std::size_t kGuard = 3;  // words past the length that must stay
    for (const int32_t len : {0, 1, 7, 8, 9, 15, 16, 17, 255, 256, 513}) {
        for (int shift = 0; shift < 32; ++shift) {
            const auto n = static_cast<std::size_t>(len) + kGuard;
            const std::vector<int32_t> l = words(rng, n), r = words(rng, n);
            std::vector<int32_t> wl = l, wr = r, gl = l, gr = r;
            az::shift_right_pair(wl.data(), wr.data(), len, shift);
            fast.shift_right_pair(gl.data(), gr.data(), len, shift);
            ASSERT_EQ(wl, gl) << "right, len " << len << " shift " << shift;
            ASSERT_EQ(wr, gr) << "right, len " << len << " shift " << shift;
            wl = gl = l;
            wr = gr = r;
            az::shift_left_pair(wl.data(), wr.data(), len, shift);
            fast.shift_left_pair(gl.data(), gr.data(), len, shift);
            ASSERT_EQ(wl, gl) << "left, len " << len << " shift " << shift;
            ASSERT_EQ(wr, gr) << "left, len " << len << " shift " << shift;
            wl = gl = l;
            az::shift_left(wl.data(), len, shift);
            fast.shift_left(gl.data(), len, shift);
            ASSERT_EQ(wl, gl) << "one channel, len " << len << " shift " << shift;
        }
    }
}

}  // namespace
