// Exported limiter step kernels against their per-sample formulas on random
// and extreme inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using Words = std::vector<int32_t>;

// 2 ((x w) >> 16), floor shift, low 32 bits.
int32_t win2(int32_t x, int32_t w) { return aztest::wrap32((static_cast<int64_t>(x) * w >> 16) * 2); }
// (p + q) >> 31, low 32 bits, for two products of 32-bit words: the sum may
// exceed 2^63, but a wrap by 2^64 moves the shifted value by 2^33 and leaves
// its low 32 bits unchanged.
int32_t sum_q31(int64_t p, int64_t q) {
    // The addition is done unsigned because signed overflow is undefined. Two products of 2^62 sum
    // to 2^63, which reads back as -2^63; shifted by 31 that is -2^32, whose low word is 0, the
    // same as for the true 2^32.
    return aztest::wrap32(static_cast<int64_t>(static_cast<uint64_t>(p) + static_cast<uint64_t>(q)) >> 31);
}

const int32_t kExtremes[] = {INT32_MIN, INT32_MAX, 0, -1, 1, INT32_MIN + 1, 0x40000000, -0x40000000};

struct Inputs {
    Words a, b, oa, ob;
    std::vector<int16_t> w;
};

// n + 4 words (the last four must stay untouched), extremes first.
Inputs make_inputs(aztest::Rng &rng, int n) {
    Inputs in;
    const int16_t wext[] = {-32768, 32767, 0, -1, 1, 16384, -16384, 32766};
    for (int i = 0; i < n + 4; ++i) {
        // The orders differ so that extremes meet: word 0 pairs INT32_MIN in a with the window
        // word -32768 and -1 in oa. For n = 4 the untouched tail also consists of extremes.
        const bool ext = i < 8;
        in.a.push_back(ext ? kExtremes[i] : rng.i32());
        in.b.push_back(ext ? kExtremes[7 - i] : rng.i32());
        in.oa.push_back(ext ? kExtremes[(i + 3) % 8] : rng.i32());
        in.ob.push_back(rng.i32());
        in.w.push_back(ext ? wext[i] : rng.i16());
    }
    return in;
}

TEST(LimiterKernels, WindowingAddAndStore) {
    aztest::Rng rng(0xA12);
    for (int n : {4, 8, 256}) {
        for (int rep = 0; rep < 20; ++rep) {
            const Inputs in = make_inputs(rng, n);
            // Room for the largest n, 256, plus the four guard words; for smaller n the rest stays
            // unset and is not read by the checks below.
            alignas(4) int16_t w[260];
            std::copy(in.w.begin(), in.w.end(), w);
            Words oa = in.oa, ob = in.ob, sa = in.oa, sb = in.ob;
            // This kernel adds to what the outputs already hold, while arm2 below overwrites them;
            // both start from the same contents so the difference shows.
            az_Limiter_Windowing_arm(w, in.a.data(), in.b.data(), oa.data(), ob.data(), 0x5A5A, n);
            az_Limiter_Windowing_arm2(w, in.a.data(), in.b.data(), sa.data(), sb.data(), 0x5A5A, n);
            for (int i = 0; i < n + 4; ++i) {
                const bool in_range = i < n;
                // At i = 0 the product is 2^46, so win2 gives 2^31, which wraps to INT32_MIN;
                // adding the old -1 wraps again to INT32_MAX. A saturating kernel would fail here.
                ASSERT_EQ(oa[i], in_range ? aztest::wrap32(int64_t{in.oa[i]} + win2(in.a[i], w[i])) : in.oa[i]) << i;
                ASSERT_EQ(ob[i], in_range ? aztest::wrap32(int64_t{in.ob[i]} + win2(in.b[i], w[i])) : in.ob[i]) << i;
                ASSERT_EQ(sa[i], in_range ? win2(in.a[i], w[i]) : in.oa[i]) << i;
                ASSERT_EQ(sb[i], in_range ? win2(in.b[i], w[i]) : in.ob[i]) << i;
            }
        }
    }
}

TEST(LimiterKernels, FrameGainUsesUpperHalfOfGain) {
    aztest::Rng rng(0xA13);
    std::vector<int32_t> gains(kExtremes, kExtremes + 8);
    for (int k = 0; k < 20; ++k) gains.push_back(rng.i32());
    for (int32_t gain : gains) {
        const Inputs in = make_inputs(rng, 64);
        Words a = in.a, b = in.b;
        az_Limiter_Windowing_arm3(gain, a.data(), b.data(), 7, 64);
        // The low half of the gain is dropped with a floor: a gain of 1 becomes 0 and silences the
        // block, while -1 stays -1.
        const int32_t g = gain >> 16;
        for (int i = 0; i < 68; ++i) {
            ASSERT_EQ(a[i], i < 64 ? win2(in.a[i], g) : in.a[i]) << gain << " " << i;
            ASSERT_EQ(b[i], i < 64 ? win2(in.b[i], g) : in.b[i]) << gain << " " << i;
        }
    }
}

// INT32_MIN has no positive counterpart in 32 bits, so its magnitude is taken as INT32_MAX.
int32_t mag(int32_t v) { return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v); }

TEST(LimiterKernels, CompGainFollowsRecursion) {
    aztest::Rng rng(0xA14);
    struct Setup {
        int32_t coef_target, coef_prev, target, gain;
    };
    std::vector<Setup> setups = {
        {0x08000000, 0x78000000, 0x40000000, 0x7FFFFFFF},  // a typical smoothing
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},      // both products 2^62
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {0, 0, 0, 0},
    };
    for (int k = 0; k < 20; ++k) setups.push_back({rng.i32(), rng.i32(), rng.i32(), rng.i32()});
    for (const Setup &s : setups) {
        for (int n : {4, 128}) {
            const Inputs in = make_inputs(rng, n);
            Words a = in.a, b = in.b;
            // The last four values are markers: the two reserved words must come back unchanged,
            // and the two results must replace theirs.
            AzCompGainParams p = {s.coef_target, s.coef_prev, 0x1111, 0x2222, 0x3333, 0x4444};
            az_Limiter_Apply_CompGain_arm(a.data(), b.data(), s.target, s.gain, n, &p);
            int32_t g = s.gain, peak = 0;
            for (int i = 0; i < n + 4; ++i) {
                if (i >= n) {
                    ASSERT_EQ(a[i], in.a[i]);
                    ASSERT_EQ(b[i], in.b[i]);
                    continue;
                }
                // The gain is updated before it is applied, so even the first sample uses a new
                // gain. In the first setup the coefficients sum to 2^31, and the gain moves a
                // sixteenth of the way to the target per sample: 0x7FFFFFFF becomes 0x7BFFFFFF.
                g = sum_q31(int64_t{s.coef_target} * s.target, int64_t{s.coef_prev} * g);
                // The 64-bit product cannot overflow, but INT32_MIN times INT32_MIN gives 2^31
                // after the shift and wraps to INT32_MIN.
                const int32_t wa = aztest::wrap32(int64_t{g} * in.a[i] >> 31);
                const int32_t wb = aztest::wrap32(int64_t{g} * in.b[i] >> 31);
                ASSERT_EQ(a[i], wa) << i;
                ASSERT_EQ(b[i], wb) << i;
                // The peak is measured on the scaled outputs, across both channels, and not on the
                // inputs.
                peak = std::max({peak, mag(wa), mag(wb)});
            }
            EXPECT_EQ(p.gain_out, g);
            EXPECT_EQ(p.peak_out, peak);
            EXPECT_EQ(p.coef_target, s.coef_target);
            EXPECT_EQ(p.coef_prev, s.coef_prev);
            EXPECT_EQ(p.reserved0, 0x1111);
            EXPECT_EQ(p.reserved1, 0x2222);
        }
    }
}

// A zero signal reports a peak of 0 and still updates the gain.
TEST(LimiterKernels, CompGainOnSilenceReportsZeroPeak) {
    Words a(8, 0), b(8, 0);
    // The 99 is a stale value that must not survive into the reported peak.
    AzCompGainParams p = {0x40000000, 0x40000000, 0, 0, 0, 99};
    az_Limiter_Apply_CompGain_arm(a.data(), b.data(), 0x7FFFFFFF, 0, 8, &p);
    EXPECT_EQ(p.peak_out, 0);
    // With both coefficients at one half, the gap to the target halves per sample. Seven updates
    // from 0 still end just below 0x7F000000 and eight reach about 0x7F800000, so the bound shows
    // that all eight silent samples advanced the gain.
    EXPECT_GT(p.gain_out, 0x7F000000);
}

}  // namespace
