// Two-channel split and merge against their formulas, the real-signal
// identity through the transform, and the ARM variants against the
// references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "spectral/spectral_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::Frame;

using aztest::wrap32;
// v / 2 toward zero (reference) and toward minus infinity (ARM), of the
// 32-bit wrapped value.
int32_t trunc_half(int64_t v) { return static_cast<int32_t>(wrap32(v) / 2); }
// A 32-bit value divided by 2.0 is exact in double, so only the floor rounds: -3 gives -2 here and
// -1 in trunc_half. The two agree on even and on positive values.
int32_t floor_half(int64_t v) { return static_cast<int32_t>(std::floor(wrap32(v) / 2.0)); }

using SplitFn = void (*)(ComplexQ31 *, ComplexQ31 *);

// The split works in place on z, so expectations are computed from the untouched x. y starts as a
// fixed pattern, which makes an element the split leaves unwritten show up as a mismatch.
void expect_split(SplitFn split, int32_t (*half)(int64_t), const Frame &x) {
    Frame z = x, y(512, ComplexQ31{0x5A5A5A5A, 0x5A5A5A5A});
    split(z.data(), y.data());
    EXPECT_EQ(z[0], (ComplexQ31{x[0].re, 0}));
    EXPECT_EQ(y[0], (ComplexQ31{x[0].im, 0}));
    EXPECT_EQ(z[256], (ComplexQ31{x[256].re, 0}));
    EXPECT_EQ(y[256], (ComplexQ31{x[256].im, 0}));
    for (int k = 1; k < 256; ++k) {
        // Widened to 64 bits so that a sum such as INT32_MAX + INT32_MAX reaches half() intact;
        // the wrap to 32 bits happens there, before the halving.
        const int64_t ar = x[k].re, ai = x[k].im, br = x[512 - k].re, bi = x[512 - k].im;
        const int32_t p = half(ar + br), q = half(ai - bi), r = half(ai + bi), s = half(br - ar);
        ASSERT_EQ(z[k], (ComplexQ31{p, q})) << k;
        // The mirror bin is the negated half, not the half of the negated sum. With floor, a sum
        // of -3 gives q = -2 and a mirror of 2, whereas halving +3 would give 1.
        ASSERT_EQ(z[512 - k], (ComplexQ31{p, wrap32(-int64_t{q})})) << k;
        ASSERT_EQ(y[k], (ComplexQ31{r, s})) << k;
        ASSERT_EQ(y[512 - k], (ComplexQ31{r, wrap32(-int64_t{s})})) << k;
    }
}

// Random values of every size, and sums that wrap at 32 bits.
TEST(Split, FollowsFormulaOnRandomAndWrappingInput) {
    // 4 bits keeps components in [-16, 16), where rounding is a large part of the result; 31 bits
    // gives full-range words whose sums wrap.
    for (int bits : {4, 20, 31}) {
        const Frame x = aztest::random_frame(512, bits, 300u + static_cast<uint32_t>(bits));
        expect_split(az_doubleDFT, trunc_half, x);
        expect_split(az_doubleDFT_arm, floor_half, x);
    }
    Frame ext(512);
    // Since 512 % 3 is 2, bins with k % 3 == 0 pair with bins of remainder 2, and remainder 1
    // pairs with itself. The real sums are then INT32_MIN + INT32_MAX = -1, which the two
    // roundings halve differently, and INT32_MAX + INT32_MAX, which wraps to -2.
    for (int k = 0; k < 512; ++k) ext[k] = (k % 3 == 0) ? ComplexQ31{INT32_MIN, INT32_MAX} : ComplexQ31{INT32_MAX, -(k & 7)};
    expect_split(az_doubleDFT, trunc_half, ext);
    expect_split(az_doubleDFT_arm, floor_half, ext);
}

// Only the pair 5 and 507 is nonzero, with each sum odd, so the rounding of each half can be read
// off directly.
TEST(Split, ArmIsOneLowerExactlyOnNegativeOddSums) {
    Frame x(512, ComplexQ31{0, 0});
    x[5] = {-1, 4};
    x[507] = {-2, 7};  // ar + br = -3, ai - bi = -3, ai + bi = 11, br - ar = -1
    Frame z1 = x, z2 = x, y1(512), y2(512);
    az_doubleDFT(z1.data(), y1.data());
    az_doubleDFT_arm(z2.data(), y2.data());
    EXPECT_EQ(z1[5], (ComplexQ31{-1, -1}));
    EXPECT_EQ(z2[5], (ComplexQ31{-2, -2}));
    EXPECT_EQ(z2[507], (ComplexQ31{-2, 2}));
    // 11 halves to 5 in both forms; -1 halves to 0 by truncation but to -1 by floor.
    EXPECT_EQ(y1[5], (ComplexQ31{5, 0}));
    EXPECT_EQ(y2[5], (ComplexQ31{5, -1}));
    EXPECT_EQ(y2[507], (ComplexQ31{5, 1}));
}

TEST(Split, DcOnlyAndConjugateSymmetricInput) {
    // y starts nonzero so that the zeros expected below must have been written by the split.
    Frame z(512, ComplexQ31{0, 0}), y(512, ComplexQ31{9, 9});
    z[0] = {123, -456};
    az_doubleDFT(z.data(), y.data());
    EXPECT_EQ(z[0], (ComplexQ31{123, 0}));
    EXPECT_EQ(y[0], (ComplexQ31{-456, 0}));
    for (int k = 1; k < 512; ++k) {
        ASSERT_EQ(z[k], (ComplexQ31{0, 0})) << k;
        ASSERT_EQ(y[k], (ComplexQ31{0, 0})) << k;
    }

    Frame sym = aztest::random_frame(512, 28, 17u);
    sym[0].im = sym[256].im = 0;
    // This is the spectrum of a real left channel with a silent right one. Bins 0 and 256 are
    // their own mirrors, hence their zero imaginary parts. Every sum is then 0 or twice a
    // component, so halving is exact, and 28 bits keeps the doubled values from wrapping.
    for (int k = 257; k < 512; ++k) sym[k] = {sym[512 - k].re, -sym[512 - k].im};
    Frame zs = sym, ys(512, ComplexQ31{1, 1});
    az_doubleDFT(zs.data(), ys.data());
    for (int k = 0; k < 512; ++k) {
        ASSERT_EQ(zs[k], sym[k]) << k;
        ASSERT_EQ(ys[k], (ComplexQ31{0, 0})) << k;
    }
}

// Through the forward transform, the split gives each real channel's own
// spectrum (compared with a double DFT of that channel alone).
TEST(Split, SeparatesTwoRealChannels) {
    aztest::Rng r(55u);
    Frame packed(512), left(512), right(512);
    for (int m = 0; m < 512; ++m) {
        left[m] = {r.i32() >> 11, 0};
        right[m] = {r.i32() >> 11, 0};
        // Left goes in the real part and right in the imaginary part, each within [-2^20, 2^20).
        packed[m] = {left[m].re, right[m].re};
    }
    az_fft_radix2_dit_sp(packed.data(), 512, az_fft_radix2_sp_twiddle_512);
    // The split pairs bin k with bin 512 - k, so the transform's output must be put in natural
    // order first.
    az_bit_rev(packed.data(), 512, az_bit_rev_table);
    Frame y(512);
    az_doubleDFT(packed.data(), y.data());
    // About 32,000 units per component, against bins that can reach 2^29 (512 samples of up to
    // 2^20).
    const double tol = 1.5e-4 * std::sqrt(512.0) * 9 * std::ldexp(1.0, 20);
    EXPECT_LT(aztest::max_error(packed, aztest::dft(left, -1)), tol);
    EXPECT_LT(aztest::max_error(y, aztest::dft(right, -1)), tol);
}

using MergeFn = void (*)(ComplexQ31 *, const ComplexQ31 *);

// The merge has no halving and so no rounding choice, which is why one formula serves both forms.
// Full-range words make the sums wrap.
TEST(Merge, FollowsFormulaAndArmIsIdentical) {
    const Frame z0 = aztest::random_frame(512, 31, 61u), y = aztest::random_frame(512, 31, 62u);
    for (MergeFn merge : {MergeFn{az_doubleIDFT}, MergeFn{az_doubleIDFT_arm}}) {
        Frame z = z0;
        merge(z.data(), y.data());
        EXPECT_EQ(z[0], (ComplexQ31{z0[0].re, y[0].re}));
        EXPECT_EQ(z[256], (ComplexQ31{z0[256].re, y[256].re}));
        for (int k = 1; k < 256; ++k) {
            const int64_t zr = z0[k].re, zi = z0[k].im, yr = y[k].re, yi = y[k].im;
            // Z + jY for the lower bin; the mirror below is conj(Z) + j conj(Y). Both come from
            // bin k alone, so the random words in bins 257 to 511 of z0 and y must not affect the
            // result.
            ASSERT_EQ(z[k], (ComplexQ31{wrap32(zr - yi), wrap32(zi + yr)})) << k;
            ASSERT_EQ(z[512 - k], (ComplexQ31{wrap32(zr + yi), wrap32(yr - zi)})) << k;
        }
    }
}

// Split then merge restores Z exactly where every halved sum was even and
// within one unit elsewhere.
TEST(Merge, UndoesSplit) {
    // 29 bits keeps each sum of two components within 32 bits, both in the split and in the int
    // arithmetic of the parity check below.
    const Frame x = aztest::random_frame(512, 29, 71u);
    Frame z = x, y(512);
    az_doubleDFT(z.data(), y.data());
    y[0].im = y[256].im = 12345;  // not read by the merge
    az_doubleIDFT(z.data(), y.data());
    for (int k = 0; k < 512; ++k) {
        const int m = (512 - k) % 512;
        // br - ar has the parity of ar + br, and ai + bi that of ai - bi, so two checks cover all
        // four halved sums. Bins 0 and 256 are their own mirrors and count as even.
        const bool even = ((x[k].re + x[m].re) % 2 == 0) && ((x[k].im - x[m].im) % 2 == 0);
        if (even) {
            ASSERT_EQ(z[k], x[k]) << k;
        } else {
            // Two halves, each off by at most 0.5, are combined. For real parts 2 and 1, p = 3 / 2
            // = 1 and s = -1 / 2 = 0, so p - s restores 1 instead of 2.
            ASSERT_LE(std::abs(z[k].re - x[k].re), 1) << k;
            ASSERT_LE(std::abs(z[k].im - x[k].im), 1) << k;
        }
    }
}

}  // namespace
