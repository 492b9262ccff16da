// Direct/ambient separation per frame: constant spectra with known centre
// bins, and band gains on random spectra against the real-valued definition.
#include "separation/separation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "separation/reference_model.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr int32_t kFloorQ31 = 0x26666666;
constexpr ComplexQ31 kSentinel{0x5A5A5A5A, -0x5A5A5A5A};

// A centre-extraction record and table set after the separation set-up.
struct Separation {
    std::unique_ptr<AudioZoomInstance> inst = std::make_unique<AudioZoomInstance>();
    AzCntrState &st = inst->cntr;

    explicit Separation(int32_t rate, int32_t scale = 0x7FFFFFFF) {
        az_Table_init(inst.get());
        az_direct_ambient_seperation_init(rate, &st.band_count, &st.band_edges, &st, &inst->tables);
        st.out_scale = scale;
    }
    void proc() { az_direct_ambient_seperation_proc(&st, &inst->tables, 0); }
};

// Every bin of both channels holds one constant value.
struct ConstantCase {
    const char *name;
    ComplexQ31 left, right;
    int32_t scale;
    ComplexQ31 centre;  // expected in every bin 0..256, every frame
};

const ConstantCase kConstantCases[] = {
    {"Identical", {1000000, 0}, {1000000, 0}, 0x7FFFFFFF, {999755, 0}},
    {"IdenticalHalfScale", {1000000, 0}, {1000000, 0}, 0x40000000, {499878, 0}},
    {"IdenticalNegativeImaginary", {0, -1000000}, {0, -1000000}, 0x7FFFFFFF, {0, -999757}},
    {"RightSilent", {1000000, 0}, {0, 0}, 0x7FFFFFFF, {149998, 0}},
    {"Opposite", {1000000, 0}, {-1000000, 0}, 0x7FFFFFFF, {0, 0}},
    {"Silent", {0, 0}, {0, 0}, 0x7FFFFFFF, {0, 0}},
};

struct ConstantSpectra : ::testing::TestWithParam<std::tuple<ConstantCase, int32_t>> {};

// Over several frames every bin 0..256 is the expected centre, bins
// 257..511 stay untouched, and with 37 bands the 38th averages are never
// touched. Silent channels leave the averages at zero.
TEST_P(ConstantSpectra, CentreInEveryBin) {
    const auto &[c, rate] = GetParam();
    Separation s(rate, c.scale);
    for (int k = 0; k < 512; ++k) {
        s.st.cpxbuf_left[k] = c.left;
        s.st.cpxbuf_right[k] = c.right;
        s.st.cpxbuf_cntr[k] = kSentinel;
    }
    const int32_t unused = AZ_MAX_BANDS - 1;
    if (s.st.band_count == 37) s.st.avg_pow_left[unused] = s.st.avg_cross_im[unused] = 12345;
    for (int frame = 0; frame < 4; ++frame) {
        s.proc();
        for (int k = 0; k < 512; ++k) {
            const ComplexQ31 want = k <= 256 ? c.centre : kSentinel;
            ASSERT_EQ(s.st.cpxbuf_cntr[k].re, want.re) << frame << " " << k;
            ASSERT_EQ(s.st.cpxbuf_cntr[k].im, want.im) << frame << " " << k;
        }
    }
    if (s.st.band_count == 37) {
        EXPECT_EQ(s.st.avg_pow_left[unused], 12345);
        EXPECT_EQ(s.st.avg_cross_im[unused], 12345);
        EXPECT_EQ(s.st.avg_pow_right[unused], 0);
    }
    if (c.left.re == 0 && c.left.im == 0) {
        for (int b = 0; b < s.st.band_count; ++b) EXPECT_EQ(s.st.avg_pow_left[b], 0) << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstantSpectra,
                         ::testing::Combine(::testing::ValuesIn(kConstantCases), ::testing::Values(48000, 32000)),
                         [](const auto &p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::to_string(std::get<1>(p.param));
                         });

// Identical channels saturate the quotient: the gain is the root of
// 0x7FFFFFFF from the first frame on.
TEST(SeparationBandGain, IdenticalChannelsSaturate) {
    Separation s(48000);
    for (int k = 0; k < 257; ++k) s.st.cpxbuf_left[k] = s.st.cpxbuf_right[k] = {1000000, 0};
    for (int b = 0; b < s.st.band_count; ++b) EXPECT_EQ(az::separation_band_gain(&s.st, &s.inst->tables, b), 2146961341) << b;
}

// Bit-exact gains of the third frame of a deterministic spectrum (left:
// xorshift32 words >> 8; right: left >> 1 plus words >> 10), from the exact
// big-integer model in tools/separation_gains.py. Catches what the bounds
// below cannot: a normalising shift of another step, a rounding moved.
TEST(SeparationBandGain, PinnedGainsOfThirdFrame) {
    const int32_t want[38] = {
        967858517, 1817523901, 1536193498, 1923462921, 1303882810, 887771500,
        644245094, 1798843530, 1701049244, 732072815, 1742248466, 1890399563,
        1563076939, 1076886628, 1635587007, 1368759141, 1910541978, 1782495500,
        1699063061, 1680403989, 1729927382, 1230128143, 1246492042, 1950204213,
        1645879918, 644245094, 1275068763, 1740956219, 1261755337, 1692421403,
        1238338193, 1007755063, 1048274892, 2035513381, 1668975211, 1265319160,
        1981702883, 654102877,
    };
    Separation s(48000);
    aztest::Rng rng(2026u);
    for (int frame = 0; frame < 3; ++frame) {
        for (int k = 0; k < 257; ++k) {
            ComplexQ31 &l = s.st.cpxbuf_left[k], &r = s.st.cpxbuf_right[k];
            l = {rng.i32() >> 8, rng.i32() >> 8};
            const int32_t n_re = rng.i32() >> 10, n_im = rng.i32() >> 10;
            r = {(l.re >> 1) + n_re, (l.im >> 1) + n_im};
        }
        for (int b = 0; b < 38; ++b) {
            const int32_t g = az::separation_band_gain(&s.st, &s.inst->tables, b);
            if (frame == 2) {
                EXPECT_EQ(g, want[b]) << b;
            }
        }
    }
}

// Random, partly coherent spectra over 60 frames: the averages follow the
// real recurrence with weights 0.9 and 0.1, and every band's gain lies
// within the bounds that the normalising shifts and the square-root table
// allow around sqrt(q) of the real-valued definition, floored at 0.3; the
// centre bins are that gain times the mean of the channels. The table gives
// the root at the table point at or below the quotient: up to 2^-11 less in q.
TEST(SeparationBandGain, AgreesWithRealValuedDefinitionOnRandomSpectra) {
    for (const int32_t rate : {48000, 32000}) {
        Separation gains(rate), full(rate);
        aztest::SpectrumSource src(gains.st.band_edges, gains.st.band_count, static_cast<uint32_t>(rate));
        aztest::ReferenceModel ref(gains.st.band_count);
        const double q31 = 2147483648.0, floor = kFloorQ31 / q31;
        for (int frame = 0; frame < 60; ++frame) {
            src.next(gains.st.cpxbuf_left, gains.st.cpxbuf_right);
            for (int k = 0; k < 257; ++k) {
                full.st.cpxbuf_left[k] = gains.st.cpxbuf_left[k];
                full.st.cpxbuf_right[k] = gains.st.cpxbuf_right[k];
            }
            full.proc();
            const auto want = ref.step(gains.st.cpxbuf_left, gains.st.cpxbuf_right, gains.st.band_edges);
            for (int b = 0; b < gains.st.band_count; ++b) {
                const double q = want[b].q;
                const double lo = std::max(floor, std::sqrt(std::max(0.0, aztest::quotient_low(q) - 0x1p-11)) - 0x1p-30);
                const double hi = std::max(floor, std::sqrt(aztest::quotient_high(q))) + 0x1p-30;
                const double g = az::separation_band_gain(&gains.st, &gains.inst->tables, b) / q31;
                // The averages are the real recurrence up to one unit of
                // truncation per frame (and the rounding of the doubles).
                const aztest::ReferenceModel::Avg &a = ref.avg(b);
                const double avgs[4][2] = {{static_cast<double>(gains.st.avg_pow_left[b]), a.pl},
                                           {static_cast<double>(gains.st.avg_pow_right[b]), a.pr},
                                           {static_cast<double>(gains.st.avg_cross_re[b]), a.x.real()},
                                           {static_cast<double>(gains.st.avg_cross_im[b]), a.x.imag()}};
                for (const auto &[got, exact] : avgs) ASSERT_NEAR(got, exact, 16.0 + 1e-13 * a.pl + 1e-13 * a.pr) << rate << " frame " << frame << " band " << b;
                ASSERT_GE(g, lo) << rate << " frame " << frame << " band " << b << " q " << q;
                ASSERT_LE(g, hi) << rate << " frame " << frame << " band " << b << " q " << q;
                for (int32_t k = gains.st.band_edges[b]; k < gains.st.band_edges[b + 1]; ++k) {
                    const ComplexQ31 l = gains.st.cpxbuf_left[k], r = gains.st.cpxbuf_right[k];
                    const double mre = (l.re + static_cast<double>(r.re)) / 2, mim = (l.im + static_cast<double>(r.im)) / 2;
                    const double mid = (lo + hi) / 2, half_width = (hi - lo) / 2;
                    ASSERT_NEAR(full.st.cpxbuf_cntr[k].re, mid * mre, half_width * std::fabs(mre) + 2.0) << rate << " " << frame << " " << k;
                    ASSERT_NEAR(full.st.cpxbuf_cntr[k].im, mid * mim, half_width * std::fabs(mim) + 2.0) << rate << " " << frame << " " << k;
                }
            }
        }
    }
}

}  // namespace
