// The selected form of the chain's delay, centre subtraction and shift to
// 16-bit units (az_fast_forms().delay_subtract_to16) against the portable
// pass, bit for bit: outputs, both rings and the returned index over runs of
// calls of many lengths from every ring position, on full-range words whose
// differences wrap.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "fast_forms.h"
#include "test_util.h"

namespace {

using aztest::Rng;

std::vector<int32_t> words(Rng &rng, std::size_t n) {
    std::vector<int32_t> v(n);
    for (auto &w : v) w = rng.i32();
    return v;
}

TEST(DelayFastForm, RunsOfCallsEqualPortable) {
    Rng rng(256);
    std::vector<int32_t> want_l = words(rng, 256), want_r = words(rng, 256);
    std::vector<int32_t> got_l = want_l, got_r = want_r;
    int32_t want_idx = static_cast<int32_t>(rng.below(256)), got_idx = want_idx;
    for (int call = 0; call < 200; ++call) {
        const auto n = static_cast<std::size_t>(call % 4 == 0 ? 256 : rng.below(300));
        const std::vector<int32_t> l = words(rng, n + 1), r = words(rng, n + 1), c = words(rng, n + 1);
        std::vector<int32_t> wl = l, wr = r, wc(n + 1), gl = l, gr = r, gc(n + 1);
        want_idx = az::delay_subtract_to16_portable(wl.data(), wr.data(), wc.data(), c.data(), want_l.data(), want_r.data(),
                                           want_idx, static_cast<int32_t>(n));
        got_idx = az_fast_forms().delay_subtract_to16(gl.data(), gr.data(), gc.data(), c.data(), got_l.data(),
                                                      got_r.data(), got_idx, static_cast<int32_t>(n));
        ASSERT_EQ(want_idx, got_idx) << "call " << call;
        ASSERT_EQ(wl, gl) << "call " << call;
        ASSERT_EQ(wr, gr) << "call " << call;
        ASSERT_EQ(wc, gc) << "call " << call;
        ASSERT_EQ(want_l, got_l) << "call " << call;
        ASSERT_EQ(want_r, got_r) << "call " << call;
    }
}

}  // namespace
