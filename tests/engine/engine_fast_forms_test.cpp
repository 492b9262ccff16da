// The engine's fast forms against the portable kernels, bit for bit: the
// single-precision mix on values and gains that reach the saturation, the
// truncation, infinities and NaN; the delay line over call lengths that
// wrap the ring in both modes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "fast_forms_util.h"
#include "tovelin_audiozoom.h"

namespace {

using EngineFastForm = aztest::FastFormsTest;

// Each pair holds the centre gain, then the ambient gain. Both kernels mix in place, so the
// portable one runs on copies and the fast one on the original vectors.
TEST_F(EngineFastForm, MixMatchesPortable) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float gains[][2] = {{1.1f, 1.0f},  {4.0f, 0.0f},         {2.5f, 0.5f}, {10.444445f, -2.2222223f},
                              {-1.27f, 1.8f}, {1e30f, 1e30f},      {inf, 1.0f},  {nan, 1.0f},
                              {0.0f, -inf},  {3.3333333f, 0.77f}};
    aztest::Rng r(5);
    for (const auto &g : gains) {
        // Lengths just below, at and just above eight exercise a form that takes samples in groups
        // and finishes the rest singly.
        for (int32_t n : {1, 7, 8, 9, 256}) {
            // 16-bit values as the high-pass leaves them, and wild words.
            std::vector<int32_t> l(static_cast<std::size_t>(n)), rt(l.size()), c(l.size());
            const std::vector<int32_t> wild = aztest::extreme_words(3 * l.size(), r.next());
            for (std::size_t i = 0; i < l.size(); ++i) {
                // Every fifth sample is wild. As 5 shares no factor with 4 or 8, the wild words of
                // the 256-sample block reach every position within groups of four or eight (4, 9,
                // 14, 19 are 0, 1, 2, 3 modulo 4), with 16-bit neighbours. The one-sample block
                // has none.
                const bool w = (i % 5) == 4;
                l[i] = w ? wild[3 * i] : r.i16();
                rt[i] = w ? wild[3 * i + 1] : r.i16();
                c[i] = w ? wild[3 * i + 2] : r.i16();
            }
            std::vector<int32_t> la = l, ra = rt;
            az::mix_block(la.data(), ra.data(), c.data(), n, g[0], g[1]);
            fast.mix(l.data(), rt.data(), c.data(), n, g[0], g[1]);
            EXPECT_TRUE(aztest::same_bits(la, l) && aztest::same_bits(ra, rt)) << g[0] << " " << g[1] << " n " << n;
        }
    }
}

TEST_F(EngineFastForm, DelayMatchesPortable) {
    for (int32_t mode : {1, 0}) {
        // The first subscript picks the implementation (0 portable, 1 fast), the second the
        // channel. Equal seeds start both implementations from the same ring contents, which are
        // the first samples to come out.
        std::vector<int32_t> ring[2][2] = {{aztest::extreme_words(256, 1), aztest::extreme_words(256, 2)},
                                           {aztest::extreme_words(256, 1), aztest::extreme_words(256, 2)}};
        int32_t idx[2] = {0, 0};
        aztest::Rng r(9);
        for (int call = 0; call < 40; ++call) {
            // Lengths run from 0 to 699, so one call can pass through the 256-word ring more than
            // twice.
            const int32_t n = static_cast<int32_t>(r.below(700));
            std::vector<int32_t> x = aztest::extreme_words(static_cast<std::size_t>(n), r.next()), y = x;
            std::vector<int32_t> xa = x, ya = y;
            idx[0] = az_Delay_frame_proc(xa.data(), ya.data(), ring[0][0].data(), ring[0][1].data(), idx[0], n, mode);
            idx[1] = fast.delay(x.data(), y.data(), ring[1][0].data(), ring[1][1].data(), idx[1], n, mode);
            // Index and rings carry over from call to call, so the test stops at the first
            // difference; later calls would only repeat it.
            ASSERT_EQ(idx[0], idx[1]) << "call " << call;
            ASSERT_TRUE(aztest::same_bits(xa, x) && aztest::same_bits(ya, y)) << "call " << call;
            ASSERT_TRUE(aztest::same_bits(ring[0][0], ring[1][0]) && aztest::same_bits(ring[0][1], ring[1][1]));
        }
    }
}

}  // namespace
