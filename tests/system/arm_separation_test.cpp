// The separation's second form against a plain model of its integer steps,
// written from their description (tovelin_audiozoom.h, second_form.cpp)
// with 64-bit wrapping arithmetic, not from the library's helpers: random
// and full-range spectra, extreme averages, both shipped band tables and one
// with an empty band. On ARMv5TE this is the CLZ / SMULL form with its
// 32-bit two-bits-per-turn division.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tables/sqrt_table.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

// --- Plain model ---------------------------------------------------------------

int64_t add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t mul(int32_t a, int32_t b) { return int64_t{a} * b; }
int32_t low(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int32_t add32(int32_t a, int32_t b) { return low(int64_t{a} + b); }
int64_t mag(int64_t v) { return v < 0 ? sub(0, v) : v; }
int64_t max64(int64_t a, int64_t b) { return a > b ? a : b; }

// W(x, c) = low(x >> 31) c + (((x AND 0x7FFFFFFF) c) >> 31).
int64_t weight(int64_t x, int32_t c) { return add(mul(low(x >> 31), c), mul(low(x & 0x7FFFFFFF), c) >> 31); }

// S(x): 0 below 0x7FFFFFFF, else the smallest multiple of 3, at least 3,
// that brings x below 2^31.
int shift3(int64_t x) {
    if (x < 0x7FFFFFFF) return 0;
    int s = 3;
    while ((x >> s) >= (int64_t{1} << 31)) s += 3;
    return s;
}

// The 31-step restoring division, literally.
int32_t restoring(int64_t num, int64_t den) {
    int64_t r = num;
    uint32_t q = 0;
    for (int i = 0; i < 31; ++i) {
        r = static_cast<int64_t>(static_cast<uint64_t>(r) << 1);
        q <<= 1;
        if (r >= den) {
            q += 1;
            r = sub(r, den);
        }
    }
    return static_cast<int32_t>(q);
}

struct Averages {
    std::vector<int64_t> pl, pr, xr, xi;
};

struct Result {
    std::vector<ComplexQ31> cntr;
    int32_t balance;
};

// One frame of the second form: bands 0..max(35, count)-1, output at the
// running position p.
Result model(std::vector<ComplexQ31> cntr, const ComplexQ31 *l, const ComplexQ31 *r, const int32_t *edge,
             Averages &a, int32_t count, const int32_t *sqrt_tab, int32_t scale) {
    int32_t balance = 0, p = 0;
    for (int32_t b = 0; b < (count > 35 ? count : 35); ++b) {
        const int32_t lo = edge[b], hi = edge[b + 1];
        int32_t slr = 0, sli = 0, srr = 0, sri = 0;
        for (int32_t k = lo; k < hi; ++k) {
            slr = add32(slr, l[k].re), sli = add32(sli, l[k].im);
            srr = add32(srr, r[k].re), sri = add32(sri, r[k].im);
        }
        const int64_t pl = add(mul(slr, slr), mul(sli, sli)), pr = add(mul(srr, srr), mul(sri, sri));
        const int64_t xr = add(mul(slr, srr), mul(sli, sri)), xi = sub(mul(sli, srr), mul(slr, sri));
        const int32_t alpha = 0x73333332, beta = 0x0CCCCCCC;
        const int64_t al = a.pl[b] = add(weight(a.pl[b], alpha), weight(pl, beta));
        const int64_t ar = a.pr[b] = add(weight(a.pr[b], alpha), weight(pr, beta));
        const int64_t axr = a.xr[b] = add(weight(a.xr[b], alpha), weight(xr, beta));
        const int64_t axi = a.xi[b] = add(weight(a.xi[b], alpha), weight(xi, beta));

        const int sh1 = shift3(max64(max64(mag(xr), mag(xi)), max64(pl, pr)));
        const int32_t j = low(mag(xr) >> sh1), k = low(mag(xi) >> sh1);
        const int64_t num1 = add(mul(j, j), mul(k, k));
        const int32_t s = add32(low(pl >> sh1) / 2, low(pr >> sh1) / 2);  // half: truncation toward zero
        const int64_t den1 = mul(s, s);
        const int sh2 = shift3(max64(max64(0, axr), max64(axi, max64(al, ar))));
        const int64_t num2 = add(mul(low(axr >> sh2), low(axr >> sh2)), mul(low(axi >> sh2), low(axi >> sh2)));
        const int64_t den2 = mul(low(al >> sh2), low(ar >> sh2));
        const int sh3 = shift3(max64(num1, den1)), sh4 = shift3(max64(num2, den2));
        const int32_t num = low(mul(low(num1 >> sh3), low(num2 >> sh4)) >> 31);
        const int32_t den = low(mul(low(den1 >> sh3), low(den2 >> sh4)) >> 31);
        int32_t gain = 0;
        if (den > 0) {
            const int32_t q = restoring(num, den), i = q >> 20, f = ((q >> 1) & 0xFFFFF) << 11;
            gain = add32(sqrt_tab[i], low(sub(mul(sqrt_tab[i + 1], f), mul(sqrt_tab[i], f)) >> 31));
        }

        const auto part = [&](int32_t x, int32_t y) { return low(2 * int64_t{low(mul(low(mul(gain, add32(x, y)) >> 32), scale) >> 32)}); };
        const int32_t n = low(int64_t{hi} - lo);
        for (int32_t m = 0; m < (n > 0 ? n : 1); ++m) {
            cntr[p + m] = {part(l[p + m].re, r[p + m].re), part(l[p + m].im, r[p + m].im)};
        }
        p = add32(p, n);

        if (b < 35) {
            const int64_t d = sub(ar, al), su = add(al, ar);
            const int sh5 = shift3(max64(mag(d), mag(su)));
            const int32_t d5 = low(d >> sh5), s5 = low(su >> sh5);
            if (s5 != 0) {
                const int32_t q5 = restoring(mag(d5), s5);
                balance = add32(balance, low(mul(d5 < 0 ? -q5 : q5, 0x03A83A83) >> 31));
            }
        }
    }
    return {cntr, balance};
}

// --- Cases ---------------------------------------------------------------------

// 38 bands of the 48 kHz table but band 5 empty (edges 5, 5) and the last
// 33 bins in band 37.
const int32_t kEdgesWithEmptyBand[39] = {0,  1,  2,  3,  4,  5,  5,  7,  8,   9,   10,  11,  13,
                                         14, 16, 18, 21, 23, 26, 29, 33, 37,  41,  46,  52,  58,
                                         65, 72, 81, 90, 101, 113, 126, 140, 156, 174, 194, 224, 257};

struct Table {
    const int32_t *edges;
    int32_t count;
};

enum class Level { Moderate, FullRange, Extreme };

// Bins 0..256 of one channel.
std::vector<ComplexQ31> spectrum(aztest::Rng &rng, Level level) {
    const int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0, 1, INT32_MIN + 1};
    std::vector<ComplexQ31> s(512, ComplexQ31{0x1234567, -0x1234567});  // bins above 256: never read
    for (int k = 0; k < 257; ++k) {
        if (level == Level::Extreme) {
            s[k] = {extremes[rng.below(6)], extremes[rng.below(6)]};
        } else {
            const int sh = level == Level::Moderate ? 8 + static_cast<int>(rng.below(16)) : 0;
            s[k] = {rng.i32() >> sh, rng.i32() >> sh};
        }
    }
    return s;
}

// A square-root table of random and extreme words: steps of any sign and size.
std::vector<int32_t> odd_sqrt_table() {
    aztest::Rng rng(0x5C7u);
    std::vector<int32_t> t(2049);
    for (int i = 0; i < 2049; ++i) t[i] = i % 3 == 0 ? (i % 2 ? INT32_MIN : INT32_MAX) : rng.i32();
    return t;
}

void run_frames(const Table &t, Level level, bool extreme_averages, uint32_t seed) {
    aztest::Rng rng(seed);
    static const std::vector<int32_t> odd_sqrt = odd_sqrt_table();
    const int32_t *sqrt_tab = level == Level::Extreme ? odd_sqrt.data() : az_sqrtTab;
    Averages lib{std::vector<int64_t>(38), std::vector<int64_t>(38), std::vector<int64_t>(38),
                 std::vector<int64_t>(38)};
    if (extreme_averages) {
        const int64_t ext[] = {INT64_MIN, INT64_MAX, -1, 0, 0x7FFFFFFF, -0x7FFFFFFF, int64_t{1} << 62};
        for (auto *v : {&lib.pl, &lib.pr, &lib.xr, &lib.xi}) {
            for (auto &x : *v) x = ext[rng.below(7)];
        }
    }
    Averages ref = lib;
    for (int frame = 0; frame < 6; ++frame) {
        const std::vector<ComplexQ31> l = spectrum(rng, level);
        const std::vector<ComplexQ31> r = frame == 2 ? l : spectrum(rng, level);  // one frame of equal channels
        const int32_t scale = frame == 3 ? INT32_MIN : (frame == 4 ? rng.i32() : 0x7FFFFFFF);
        std::vector<ComplexQ31> cntr(512, ComplexQ31{0x5A5A5A5A, -0x5A5A5A5A});
        const Result want = model(cntr, l.data(), r.data(), t.edges, ref, t.count, sqrt_tab, scale);
        int32_t balance = 0x77777777;
        const int32_t ret = az_direct_ambient_seperation_proc_arm(
            cntr.data(), l.data(), r.data(), t.edges, lib.pl.data(), lib.pr.data(), lib.xr.data(), lib.xi.data(),
            t.count, &balance, sqrt_tab, &scale);
        ASSERT_EQ(ret, t.count);
        ASSERT_EQ(balance, want.balance) << "frame " << frame;
        for (int k = 0; k < 512; ++k) {
            ASSERT_EQ(cntr[k].re, want.cntr[k].re) << "frame " << frame << " bin " << k;
            ASSERT_EQ(cntr[k].im, want.cntr[k].im) << "frame " << frame << " bin " << k;
        }
        ASSERT_EQ(lib.pl, ref.pl);
        ASSERT_EQ(lib.pr, ref.pr);
        ASSERT_EQ(lib.xr, ref.xr);
        ASSERT_EQ(lib.xi, ref.xi);
    }
}

TEST(ArmSeparation, EqualsPlainModelOnEveryBandTable) {
    const Table tables[] = {{az_sfERB48k, 38}, {az_sfERB32k, 37}, {kEdgesWithEmptyBand, 38}};
    uint32_t seed = 0x5E9u;
    for (const Table &t : tables) {
        for (Level level : {Level::Moderate, Level::FullRange, Level::Extreme}) {
            for (bool extreme_averages : {false, true}) run_frames(t, level, extreme_averages, ++seed);
        }
    }
}

// S(x) starts shifting at x = 0x7FFFFFFF itself. Silent spectra and old
// averages 0x471C71DA, 0x471C71B5 give AL = 0x40000010, AR = 0x3FFFFFEF:
// AL + AR = 0x7FFFFFFF, AR - AL = -33. Shifted by 3, d5 = -5 and q5 = 40, a
// share of -2; unshifted, q5 would be 33 and the share -1.
TEST(ArmSeparation, NormalisingShiftStartsAt0x7FFFFFFF) {
    Averages lib{std::vector<int64_t>(38), std::vector<int64_t>(38), std::vector<int64_t>(38),
                 std::vector<int64_t>(38)};
    for (int b = 0; b < 35; ++b) {
        lib.pl[b] = 0x471C71DA;
        lib.pr[b] = 0x471C71B5;
    }
    Averages ref = lib;
    const std::vector<ComplexQ31> silent(512, ComplexQ31{0, 0});
    std::vector<ComplexQ31> cntr(512);
    const int32_t scale = 0x7FFFFFFF;
    const Result want = model(cntr, silent.data(), silent.data(), az_sfERB48k, ref, 38, az_sqrtTab, scale);
    int32_t balance = 0;
    az_direct_ambient_seperation_proc_arm(cntr.data(), silent.data(), silent.data(), az_sfERB48k, lib.pl.data(),
                                          lib.pr.data(), lib.xr.data(), lib.xi.data(), 38, &balance, az_sqrtTab,
                                          &scale);
    ASSERT_EQ(ref.pl[0], 0x40000010);
    ASSERT_EQ(ref.pr[0], 0x3FFFFFEF);
    EXPECT_EQ(want.balance, -2 * 35);
    EXPECT_EQ(balance, want.balance);
}

}  // namespace
