// Framing kernels (windowing, spectrum completion, overlap-add) against
// their formulas, and the 16-bit-window variants against the references.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "spectral/spectral_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::Frame;
using Block = std::vector<int32_t>;

using aztest::floor_div;
using aztest::wrap32;

// Values lie in -2^bits to 2^bits - 1: bits = 31 shifts by 0 and keeps full words, bits = 28
// shifts by 3. The shift is only defined for bits from 0 to 31.
Block random_block(int n, int bits, uint32_t seed) {
    aztest::Rng r(seed);
    Block b(n);
    for (auto &v : b) v = r.i32() >> (31 - bits);
    return b;
}

// Random samples of full range, the extremes, and the window itself.
struct FillInput {
    Block left = random_block(256, 31, 1u), right = random_block(256, 28, 2u);
    Block win = Block(az_sinTab, az_sinTab + 256);
    // The members are filled first, then these single words are overwritten, so the edge values
    // sit at known indices among the random ones.
    FillInput() {
        left[0] = INT32_MIN;
        left[1] = INT32_MAX;
        right[2] = -1;
        win[3] = INT32_MAX;
    }
};

TEST(FillCpxbuf, WindowsByQ31AndDividesBy64) {
    const FillInput in;
    Frame dst(256);
    az_fill_cpxbuf(in.left.data(), in.right.data(), dst.data(), in.win.data());
    for (int i = 0; i < 256; ++i) {
        // The divisor 2^37 joins the 2^31 of the window format and the 2^6 of the scaling in one
        // step, so the expected value is rounded down once, not twice.
        ASSERT_EQ(dst[i].re, floor_div(int64_t{in.left[i]} * in.win[i], int64_t{1} << 37)) << i;
        ASSERT_EQ(dst[i].im, floor_div(int64_t{in.right[i]} * in.win[i], int64_t{1} << 37)) << i;
    }
    // A full-scale window word keeps 2^28 just below 2^22; -1 stays -1.
    Block l(256, 0), r(256, 0), win(256, 1);
    // 2^28 times 2^31 - 1 is 2^59 - 2^28; divided by 2^37 that lies 2^-9 below 2^22 and rounds
    // down to 2^22 - 1. The -1 times a window word of 1 rounds down to -1, not to 0.
    l[0] = 1 << 28;
    win[0] = INT32_MAX;
    l[1] = r[1] = -1;
    az_fill_cpxbuf(l.data(), r.data(), dst.data(), win.data());
    EXPECT_EQ(dst[0].re, (1 << 22) - 1);
    EXPECT_EQ(dst[1], (ComplexQ31{-1, -1}));
}

TEST(FillCpxbuf16, UsesUpperWindowHalfAndShift) {
    const FillInput in;
    Frame ref(256), dst(256);
    az_fill_cpxbuf(in.left.data(), in.right.data(), ref.data(), in.win.data());
    for (int32_t shift : {32, 37, 47, 63}) {
        az_fill_cpxbuf_16bit_arm(in.left.data(), in.right.data(), dst.data(), in.win.data(), shift);
        for (int i = 0; i < 256; ++i) {
            // The formula takes off 16 bits with the window half, 16 with the product and shift -
            // 32 at the end, so shift counts the total. At 32 the last divisor is 1, at 63 it is
            // 2^31.
            const int64_t wh = in.win[i] >> 16, d = int64_t{1} << (shift - 32);
            ASSERT_EQ(dst[i].re, floor_div(floor_div(int64_t{in.left[i]} * wh, 65536), d)) << shift << " " << i;
            ASSERT_EQ(dst[i].im, floor_div(floor_div(int64_t{in.right[i]} * wh, 65536), d)) << shift << " " << i;
        }
    }
    // At shift 37 the lost low window half costs at most |x| 2^16 / 2^37, plus the two floors.
    az_fill_cpxbuf_16bit_arm(in.left.data(), in.right.data(), dst.data(), in.win.data(), 37);
    for (int i = 0; i < 256; ++i) {
        // The dropped window half is below 2^16, so the error is below |x| / 2^21: for |x| = 2^31
        // the limit is 1024 + 2. The sample is widened before std::abs because INT32_MIN has no
        // positive 32-bit counterpart.
        EXPECT_LE(std::abs(dst[i].re - ref[i].re), (std::abs(int64_t{in.left[i]}) >> 21) + 2) << i;
        EXPECT_LE(std::abs(dst[i].im - ref[i].im), (std::abs(int64_t{in.right[i]}) >> 21) + 2) << i;
    }
}

// Bins 0 to 256 must be the input shifted right by 3, and the rest the conjugates of those shifted
// bins. The order matters: an imaginary 5 shifts to 0 and mirrors as 0, while negating first would
// give -5 >> 3 = -1.
void expect_completed(const Frame &got, const Frame &in) {
    for (int k = 0; k <= 256; ++k) ASSERT_EQ(got[k], (ComplexQ31{in[k].re >> 3, in[k].im >> 3})) << k;
    for (int k = 257; k < 512; ++k) ASSERT_EQ(got[k], (ComplexQ31{got[512 - k].re, wrap32(-int64_t{got[512 - k].im})})) << k;
}

TEST(GetCpxConj, ShiftsAndMirrorsEachArray) {
    Frame s[3];
    for (int a = 0; a < 3; ++a) {
        // Each array has its own seed, so a result written to the wrong array fails the comparison
        // with its input.
        s[a] = aztest::random_frame(512, 31, 40u + static_cast<uint32_t>(a));
        s[a][0] = {INT32_MIN, INT32_MIN};
        s[a][1] = {-1, -8};
    }
    using Conj3 = void (*)(ComplexQ31 *, ComplexQ31 *, ComplexQ31 *);
    for (Conj3 fn : {Conj3{az_get_cpx_conj}, Conj3{az_get_cpx_conj_arm}}) {
        Frame t[3] = {s[0], s[1], s[2]};
        fn(t[0].data(), t[1].data(), t[2].data());
        for (int a = 0; a < 3; ++a) expect_completed(t[a], s[a]);
    }
    Frame one = s[0], two = s[1], untouched = s[2];
    // A null second array is accepted and the first is still completed; the call after it checks
    // both arrays together.
    az_get_cpx_conj2(one.data(), nullptr);
    expect_completed(one, s[0]);
    az_get_cpx_conj2(two.data(), untouched.data());
    expect_completed(two, s[1]);
    expect_completed(untouched, s[2]);
}

// Overlap-add case: the inverse frame, a 32-bit window, both histories.
struct OlaInput {
    Frame spectrum = aztest::random_frame(512, 31, 90u);
    Block win = Block(az_sinTab, az_sinTab + 512);
    Block hist_a = random_block(256, 31, 91u), hist_b = random_block(256, 31, 92u);
    OlaInput() {
        // Element 0 lies in the half that goes to the outputs, element 300 in the half that goes
        // to the histories, at index 44. The extremes thus reach both paths.
        spectrum[0] = {INT32_MIN, INT32_MAX};
        spectrum[300] = {INT32_MAX, INT32_MIN};
        win[1] = INT32_MIN;
    }
};

// prod(y, i) is the window product of one variant for sample index i.
template <class Prod>
void expect_ola(const OlaInput &in, const Block &out_a, const Block &out_b, const Block &ha, const Block &hb, Prod prod) {
    // The first half of the frame is windowed and added, with wrapping, to the old history to form
    // the output; the second half is windowed and becomes the new history. The index given to prod
    // runs over the whole 512-word window, hence 256 + i.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(out_a[i], wrap32(int64_t{in.hist_a[i]} + prod(in.spectrum[i].re, i))) << i;
        ASSERT_EQ(ha[i], prod(in.spectrum[256 + i].re, 256 + i)) << i;
        ASSERT_EQ(out_b[i], wrap32(int64_t{in.hist_b[i]} + prod(in.spectrum[i].im, i))) << i;
        ASSERT_EQ(hb[i], prod(in.spectrum[256 + i].im, 256 + i)) << i;
    }
}

using Ola32 = void (*)(int32_t *, int32_t *, int32_t *, int32_t *, const ComplexQ31 *, const int32_t *);

// The window products of the variants: y w >> 31 with the Q31 window, and
// 2 ((y (w >> 16)) >> 16) with its upper half.
int32_t q31_product(const OlaInput &in, int32_t y, int i) {
    // Only INT32_MIN times INT32_MIN needs the wrap: the quotient is 2^31, which becomes
    // INT32_MIN.
    return wrap32(floor_div(int64_t{y} * in.win[i], int64_t{1} << 31));
}
int32_t upper_half_x2_product(const OlaInput &in, int32_t y, int i) {
    // Doubling after the rounding makes the result even: y = -1 with an upper half of 1 rounds
    // down to -1 and gives -2, where the Q31 product gives -1.
    return wrap32(2 * floor_div(int64_t{y} * (in.win[i] >> 16), 65536));
}

// Pairs a kernel with the formula it must follow. The run adapter hides the differing window
// types, so one test body serves all entries.
struct OlaVariant {
    const char *name;
    void (*run)(const OlaInput &in, Block &out_a, Block &out_b, Block &ha, Block &hb);
    int32_t (*product)(const OlaInput &in, int32_t y, int i);
};

const OlaVariant kOlaVariants[] = {
    {"az_overlabadd",
     [](const OlaInput &in, Block &oa, Block &ob, Block &ha, Block &hb) {
         az_overlabadd(oa.data(), ob.data(), ha.data(), hb.data(), in.spectrum.data(), in.win.data());
     },
     q31_product},
    {"az_overlabadd_asm3",
     [](const OlaInput &in, Block &oa, Block &ob, Block &ha, Block &hb) {
         az_overlabadd_asm3(oa.data(), ob.data(), ha.data(), hb.data(), in.spectrum.data(), in.win.data());
     },
     upper_half_x2_product},
    {"az_overlabadd_16bit_asm (the Q31 window's upper halves as its Q15 window)",
     [](const OlaInput &in, Block &oa, Block &ob, Block &ha, Block &hb) {
         std::vector<int16_t> win16(512);
         // An int32_t shifted right by 16 fits int16_t, so the cast loses nothing and this variant
         // shares the product formula of the previous one.
         for (int i = 0; i < 512; ++i) win16[i] = static_cast<int16_t>(in.win[i] >> 16);
         az_overlabadd_16bit_asm(oa.data(), ob.data(), ha.data(), hb.data(), in.spectrum.data(), win16.data());
     },
     upper_half_x2_product},
};

TEST(Overlabadd, RealToFirstImaginaryToSecond) {
    const OlaInput in;
    for (const OlaVariant &v : kOlaVariants) {
        SCOPED_TRACE(v.name);
        // The histories are copies because the kernels overwrite them, while the check still needs
        // the old values in the input.
        Block out_a(256), out_b(256), ha = in.hist_a, hb = in.hist_b;
        v.run(in, out_a, out_b, ha, hb);
        expect_ola(in, out_a, out_b, ha, hb, [&](int32_t y, int i) { return v.product(in, y, i); });
    }
}

// With outB null the second history is left alone and no imaginary part is
// read: changing them all changes nothing.
TEST(Overlabadd, SingleOutputIgnoresImaginaryParts) {
    const OlaInput in;
    Frame other = in.spectrum;
    // Flipping all bits changes every imaginary part and cannot overflow, unlike a negation of
    // INT32_MIN.
    for (auto &c : other) c.im = ~c.im;
    for (Ola32 fn : {Ola32{az_overlabadd}, Ola32{az_overlabadd_asm3}}) {
        Block out1(256), out2(256), h1 = in.hist_a, h2 = in.hist_a, hb = in.hist_b;
        // The first call passes a second history that must stay unchanged, the next one passes
        // null for it; a null second output allows both.
        fn(out1.data(), nullptr, h1.data(), hb.data(), in.spectrum.data(), in.win.data());
        fn(out2.data(), nullptr, h2.data(), nullptr, other.data(), in.win.data());
        EXPECT_EQ(out1, out2);
        EXPECT_EQ(h1, h2);
        EXPECT_EQ(hb, in.hist_b);
    }
    // A constant window is enough here, as the two runs are compared with each other and not with
    // a formula.
    std::vector<int16_t> win16(512, 12345);
    Block out1(256), out2(256), h1 = in.hist_a, h2 = in.hist_a;
    az_overlabadd_16bit_asm(out1.data(), nullptr, h1.data(), nullptr, in.spectrum.data(), win16.data());
    az_overlabadd_16bit_asm(out2.data(), nullptr, h2.data(), nullptr, other.data(), win16.data());
    EXPECT_EQ(out1, out2);
    EXPECT_EQ(h1, h2);
}

}  // namespace
