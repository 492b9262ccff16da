// Second form of the separation and its output writer: the constant cases
// of kBalanceCases with their level balances, the interpolated square root, and gains
// and balance on random spectra against the real-valued definition.
#include "separation/separation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "separation/reference_model.h"
#include "tables/sqrt_table.h"
#include "tovelin_audiozoom.h"

namespace {

// The arrays the second form works on, averages cleared.
struct Variant {
    std::vector<ComplexQ31> cntr = std::vector<ComplexQ31>(512, ComplexQ31{0x5A5A5A5A, 0x5A5A5A5A});
    std::vector<ComplexQ31> left = std::vector<ComplexQ31>(512), right = std::vector<ComplexQ31>(512);
    std::vector<int64_t> pl = std::vector<int64_t>(AZ_MAX_BANDS), pr = pl, xr = pl, xi = pl;
    int32_t balance = 0x11111111, scale = 0x7FFFFFFF;

    int32_t proc(const int32_t *edges, int32_t bands) {
        return az_direct_ambient_seperation_proc_arm(cntr.data(), left.data(), right.data(), edges, pl.data(), pr.data(),
                                                     xr.data(), xi.data(), bands, &balance, az_sqrtTab, &scale);
    }
};

struct BalanceCase {
    const char *name;
    ComplexQ31 left, right, centre;
    int32_t balance;
};

// Identical channels: q saturates, the gain is 2147483646. One silent
// channel: den = 0, gain 0 (no floor), and each of the 35 bands adds the
// truncated Q31 product of +-0x7FFFFFFF and 0x03A83A83 to the balance.
const BalanceCase kBalanceCases[] = {
    {"Identical", {1000000, 0}, {1000000, 0}, {999998, 0}, 0},
    {"RightSilent", {1000000, 0}, {0, 0}, {0, 0}, -2147483625},
    {"LeftSilent", {0, 0}, {1000000, 0}, {0, 0}, 2147483590},
};

TEST(SeparationArm, ConstantSpectraAndBalance) {
    for (const BalanceCase &c : kBalanceCases) {
        Variant v;
        for (int k = 0; k < 512; ++k) v.left[k] = c.left, v.right[k] = c.right;
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(v.proc(az_sfERB48k, 38), 38);
            EXPECT_EQ(v.balance, c.balance) << c.name << " " << frame;
            for (int k = 0; k < 257; ++k) {
                ASSERT_EQ(v.cntr[k].re, c.centre.re) << c.name << " " << k;
                ASSERT_EQ(v.cntr[k].im, c.centre.im) << c.name << " " << k;
            }
            EXPECT_EQ(v.cntr[257].re, 0x5A5A5A5A);
        }
    }
}

// The first 35 bands are processed whatever the band count says.
TEST(SeparationArm, AtLeast35Bands) {
    Variant v;
    for (int k = 0; k < 512; ++k) v.left[k] = v.right[k] = {1000000, -1000000};
    EXPECT_EQ(v.proc(az_sfERB48k, 20), 20);
    EXPECT_EQ(v.cntr[az_sfERB48k[35] - 1].im, -999999 - 1);
    EXPECT_EQ(v.cntr[az_sfERB48k[35]].re, 0x5A5A5A5A);
    EXPECT_GT(v.pl[34], 0);
    EXPECT_EQ(v.pl[35], 0);
}

// Gain from the quotient: entry q >> 20 plus the step to the next entry
// weighted by bits 1 to 20 of q as a fraction, (q mod 2^21) / 2^21.
TEST(SeparationArm, InterpolatedSquareRoot) {
    const struct {
        int32_t q, gain;
    } cases[] = {{0x40000000, 1518500249}, {0x40080000, 1518685567}, {0x7FFFFFFF, 2147483646}, {0, 0}};
    for (const auto &c : cases) EXPECT_EQ(az::sqrt_interp(c.q, az_sqrtTab, 0xFFFFF), c.gain) << std::hex << c.q;
}

TEST(WriteCpxCDasArm, BinCountScaleAndWrap) {
    const ComplexQ31 l[3] = {{1 << 29, -(1 << 30)}, {0x7FFFFFFF, 3}, {-5, 7}};
    const ComplexQ31 r[3] = {{1 << 29, 1 << 29}, {0x7FFFFFFF, 4}, {5, -7}};
    const struct {
        int32_t n, written;
    } counts[] = {{3, 3}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto &c : counts) {
        ComplexQ31 dst[4];
        for (ComplexQ31 &d : dst) d = {0x5A5A5A5A, 0x5A5A5A5A};
        az_Write_cpxC_DAS_arm(c.n, dst, l, r, 0x40000000, 0x40000000);
        // 2^30 x 0.5 x 0.5 / 2 = 2^27, and l + r wraps to -2 in bin 1.
        EXPECT_EQ(dst[0].re, 1 << 27) << c.n;
        EXPECT_EQ(dst[0].im, -(1 << 26)) << c.n;
        if (c.written > 1) {
            EXPECT_EQ(dst[1].re, -2) << c.n;  // ((-2 g) >> 32 = -1) s >> 32 = -1, times 2
            EXPECT_EQ(dst[1].im, 0) << c.n;
            EXPECT_EQ(dst[2].re, 0) << c.n;
        }
        EXPECT_EQ(dst[c.written].re, 0x5A5A5A5A) << c.n;
    }
}

// The second form's root in real terms: sqrt at the table point i / 2048 at
// or below q, plus the fraction frac(1024 q) of the step to the next point
// (half the position inside the interval for an even i, one half plus half
// the position for an odd i). Nondecreasing in q, so a range of quotients
// maps to the range between its ends.
double variant_root(double q) {
    q = std::min(q, 1.0 - 0x1p-31);
    const double i = std::floor(q * 2048.0), w = q * 1024.0 - std::floor(q * 1024.0);
    return std::sqrt(i / 2048.0) + w * (std::sqrt((i + 1.0) / 2048.0) - std::sqrt(i / 2048.0));
}

// Random, partly coherent spectra over 60 frames: every centre bin is the
// channels' mean times a gain (no floor) between the roots of the lowest and
// highest quotient that the normalising shifts allow around the real-valued
// q; the balance is the mean of (AR - AL) / (AL + AR) over bands 0..34.
TEST(SeparationArm, AgreesWithRealValuedDefinitionOnRandomSpectra) {
    for (const auto &[edges, bands] : {std::pair{az_sfERB48k, 38}, std::pair{az_sfERB32k, 37}}) {
        Variant v;
        aztest::SpectrumSource src(edges, bands, static_cast<uint32_t>(bands) * 7919u);
        aztest::ReferenceModel ref(bands);
        for (int frame = 0; frame < 60; ++frame) {
            src.next(v.left.data(), v.right.data());
            v.proc(edges, bands);
            const auto want = ref.step(v.left.data(), v.right.data(), edges);
            double balance = 0.0;
            for (int b = 0; b < bands; ++b) {
                if (b < 35) balance += want[b].balance / 35.0;
                const double lo = variant_root(aztest::quotient_low(want[b].q)) - 0x1p-29;
                const double hi = variant_root(aztest::quotient_high(want[b].q)) + 0x1p-29;
                const double mid = (lo + hi) / 2, half_width = (hi - lo) / 2;
                for (int32_t k = edges[b]; k < edges[b + 1]; ++k) {
                    const double mre = (v.left[k].re + static_cast<double>(v.right[k].re)) / 2;
                    const double mim = (v.left[k].im + static_cast<double>(v.right[k].im)) / 2;
                    ASSERT_NEAR(v.cntr[k].re, mid * mre, half_width * std::fabs(mre) + 4.0) << bands << " " << frame << " " << k;
                    ASSERT_NEAR(v.cntr[k].im, mid * mim, half_width * std::fabs(mim) + 4.0) << bands << " " << frame << " " << k;
                    ASSERT_EQ(v.cntr[k].re & 1, 0);
                }
            }
            ASSERT_NEAR(v.balance, balance * 2147483648.0, 2048.0) << bands << " " << frame;
        }
    }
}

}  // namespace
