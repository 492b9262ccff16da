// Biquad section: known sequences of the 100 Hz high-passes, saturation of
// the output only, block-splitting invariance, and agreement with a
// double-precision filter of the same coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

std::vector<int32_t> run(const AzBiquadCoef &c, std::vector<int32_t> x, AzBiquadState *st) {
    Tavo_BQ_narrow_sh2sh(x.data(), static_cast<int32_t>(x.size()), &c, st);
    return x;
}

std::vector<int32_t> run_from_rest(const AzBiquadCoef &c, std::vector<int32_t> x) {
    AzBiquadState st{};
    return run(c, std::move(x), &st);
}

std::vector<int32_t> impulse(int32_t v, size_t len) {
    std::vector<int32_t> x(len, 0);
    x[0] = v;
    return x;
}

// The section in double precision with the stored coefficients: the
// unrounded output, unsaturated in its recursion.
std::vector<double> reference(const AzBiquadCoef &c, const std::vector<int32_t> &x) {
    const double s = 1.0 / 1073741824.0;
    const double b0 = c.b0 * s, b1 = c.b1 * s, b2 = c.b2 * s, f1 = c.fb1 * s, f2 = c.fb2 * s;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<double> y;
    for (int32_t v : x) {
        const double o = b0 * v + b1 * x1 + b2 * x2 + f1 * y1 + f2 * y2;
        x2 = x1, x1 = v, y2 = y1, y1 = o;
        y.push_back(o);
    }
    return y;
}

struct SequenceCase {
    const char *name;
    const AzBiquadCoef *coef;
    std::vector<int32_t> input;
    std::vector<int32_t> head;  // expected first outputs
};

TEST(Biquad, KnownSequencesFromRest) {
    const SequenceCase cases[] = {
        {"step 1000, 48k", &fCoeff_HPF_48k, std::vector<int32_t>(8, 1000),
         {990, 972, 954, 936, 918, 900, 883, 865}},
        {"impulse 1000, 48k", &fCoeff_HPF_48k, impulse(1000, 6), {990, -19, -19, -19, -19, -18}},
        {"impulse 1000, 16k", &fCoeff_HPF_16k, impulse(1000, 4), {972, -55, -53, -52}},
        {"32767, 48k", &fCoeff_HPF_48k, std::vector<int32_t>(4, 32767), {32465, 31864, 31268, 30678}},
        {"zeros", &fCoeff_HPF_48k, std::vector<int32_t>(64, 0), std::vector<int32_t>(64, 0)},
    };
    for (const auto &c : cases) EXPECT_EQ(run_from_rest(*c.coef, c.input), c.head) << c.name;

    AzBiquadState st{};
    run(fCoeff_HPF_48k, std::vector<int32_t>(100, 0), &st);
    EXPECT_EQ(st.x1 | st.x2 | st.y1 | st.y2 | st.residue, 0) << "zeros leave the filter at rest";
}

TEST(Biquad, StepDecaysToExactlyZero) {
    const auto y = run_from_rest(fCoeff_HPF_48k, std::vector<int32_t>(48000, 1000));
    EXPECT_EQ(std::vector<int32_t>(y.end() - 1000, y.end()), std::vector<int32_t>(1000, 0));
}

// Rounds toward minus infinity and feeds the remainder back: -1 gives -1 and
// then exactly zero at every rate (a signed residue would leave a tail).
TEST(Biquad, ImpulseOfMinusOneGivesMinusOneThenZeros) {
    const AzBiquadCoef *sets[] = {&fCoeff_HPF_8k,  &fCoeff_HPF_16k, &fCoeff_HPF_22k, &fCoeff_HPF_24k,
                                  &fCoeff_HPF_32k, &fCoeff_HPF_44k, &fCoeff_HPF_48k};
    for (const AzBiquadCoef *c : sets) {
        auto want = impulse(-1, 2000);
        EXPECT_EQ(run_from_rest(*c, impulse(-1, 2000)), want) << c->b0;
    }
}

// Output clamped to 16 bits, recursion unclamped: after a saturated stretch
// the outputs still follow the unsaturated filter.
TEST(Biquad, SaturatesOutputOnlyAndTracksDoublePrecision) {
    aztest::Rng rng(0xB1C0);
    std::vector<int32_t> x;
    for (int i = 0; i < 3000; ++i) x.push_back(rng.i16());
    // Full-scale jumps drive the high-pass beyond 16 bits.
    for (int rep = 0; rep < 4; ++rep) {
        x.insert(x.end(), 400, -32768);
        x.insert(x.end(), 400, 32767);
    }
    for (const AzBiquadCoef *c : {&fCoeff_HPF_16k, &fCoeff_HPF_48k}) {
        const auto got = run_from_rest(*c, x);
        const auto ref = reference(*c, x);
        int saturated = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double want = std::clamp(std::floor(ref[i]), -32768.0, 32767.0);
            if (ref[i] > 32768.0 || ref[i] < -32769.0) ++saturated;
            // The recursion carries 4 fraction bits: a few units of drift at most.
            ASSERT_NEAR(got[i], want, 3.0) << i;
        }
        EXPECT_GT(saturated, 4);
    }
}

TEST(Biquad, BlockSplittingIsInvariant) {
    aztest::Rng rng(0x5EED);
    std::vector<int32_t> x(5000);
    for (auto &v : x) v = rng.i16();
    const auto whole = [&] {
        AzBiquadState st{};
        auto y = run(fCoeff_HPF_22k, x, &st);
        y.insert(y.end(), {st.x1, st.x2, st.y1, st.y2, st.residue});
        return y;
    }();
    AzBiquadState st{};
    std::vector<int32_t> pieces = x;
    for (size_t pos = 0; pos < pieces.size();) {
        const size_t len = std::min<size_t>(1 + rng.below(300), pieces.size() - pos);
        Tavo_BQ_narrow_sh2sh(pieces.data() + pos, static_cast<int32_t>(len), &fCoeff_HPF_22k, &st);
        pos += len;
    }
    pieces.insert(pieces.end(), {st.x1, st.x2, st.y1, st.y2, st.residue});
    EXPECT_EQ(pieces, whole);
}

TEST(Biquad, ProcessWideMemoriesStartAtRest) {
    static_assert(sizeof(iir32str) == 28 * sizeof(AzBiquadState));
    static_assert(sizeof(iir32micCal) == 560);
    const auto *st = reinterpret_cast<const unsigned char *>(iir32str);
    const auto *mc = reinterpret_cast<const unsigned char *>(iir32micCal);
    EXPECT_EQ(std::vector<unsigned char>(st, st + sizeof(iir32str)), std::vector<unsigned char>(sizeof(iir32str), 0));
    EXPECT_EQ(std::vector<unsigned char>(mc, mc + sizeof(iir32micCal)), std::vector<unsigned char>(sizeof(iir32micCal), 0));
}

}  // namespace
