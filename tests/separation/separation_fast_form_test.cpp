// The separation's selected form (az_fast_forms().separation) against the
// portable az_direct_ambient_seperation_proc, bit for bit over runs of
// frames (output bins and the four averages), on random spectra of every
// magnitude (band sums and statistics that wrap included); its CLZ
// normalising shift and the target's division against the portable
// functions on extreme words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "fast_forms.h"
#include "separation/separation.h"
#include "separation/separation_frame.h"
#include "test_util.h"

namespace {

using aztest::Rng;

struct Separation {
    std::unique_ptr<AudioZoomInstance> inst = std::make_unique<AudioZoomInstance>();
    AzCntrState &st = inst->cntr;
    explicit Separation(int32_t rate) {
        az_Table_init(inst.get());
        az_direct_ambient_seperation_init(rate, &st.band_count, &st.band_edges, &st, &inst->tables);
        st.out_scale = 0x7FFFFFFF;
    }
};

TEST(SeparationFastForm, FramesEqualPortable) {
    for (const int32_t rate : {48000, 44100, 32000}) {
        Separation want(rate), got(rate);
        Rng rng(static_cast<uint32_t>(rate));
        for (int frame = 0; frame < 40; ++frame) {
            // Magnitudes from a few units to full words; right correlated
            // with left in some frames so that gains vary.
            const int shift = static_cast<int>(rng.below(32));
            const bool correlated = rng.below(2) == 0;
            for (int k = 0; k < 512; ++k) {
                const ComplexQ31 l{rng.i32() >> shift, rng.i32() >> shift};
                const ComplexQ31 r = correlated ? ComplexQ31{az::add32(l.re, rng.i32() >> std::min(shift + 4, 31)), l.im}
                                                : ComplexQ31{rng.i32() >> shift, rng.i32() >> shift};
                want.st.cpxbuf_left[k] = got.st.cpxbuf_left[k] = l;
                want.st.cpxbuf_right[k] = got.st.cpxbuf_right[k] = r;
            }
            if (frame % 7 == 3) want.st.out_scale = got.st.out_scale = rng.i32();
            az_direct_ambient_seperation_proc(&want.st, &want.inst->tables, 0);
            az_fast_forms().separation(&got.st, &got.inst->tables);
            ASSERT_EQ(0, std::memcmp(&want.st, &got.st, sizeof want.st)) << rate << " frame " << frame;
        }
    }
}

// Band tables other than the shipped ones (a gap at the start, an empty
// and a reversed band): a fast form that writes all bins in one pass must
// fall back to the band-by-band output of the portable kernel.
TEST(SeparationFastForm, IrregularBandTablesEqualPortable) {
    static constexpr int32_t kEdges[][6] = {{3, 10, 10, 40, 200, 257}, {0, 10, 5, 40, 200, 257}};
    for (const auto &edges : kEdges) {
        Separation want(48000), got(48000);
        Rng rng(3);
        for (Separation *s : {&want, &got}) {
            s->st.band_count = 5;
            s->st.band_edges = edges;
        }
        for (int k = 0; k < 512; ++k) {
            want.st.cpxbuf_left[k] = got.st.cpxbuf_left[k] = {rng.i32() >> 8, rng.i32() >> 8};
            want.st.cpxbuf_right[k] = got.st.cpxbuf_right[k] = {rng.i32() >> 8, rng.i32() >> 8};
        }
        az_direct_ambient_seperation_proc(&want.st, &want.inst->tables, 0);
        az_fast_forms().separation(&got.st, &got.inst->tables);
        EXPECT_EQ(0, std::memcmp(&want.st, &got.st, sizeof want.st)) << edges[0];
    }
}

TEST(SeparationFastForm, ClzShiftEqualsShiftLoop) {
    std::vector<int64_t> xs = {0, -1, 1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                               0x7FFFFFFD, 0x7FFFFFFE, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x100000000};
    // Values whose shifted form lands exactly on 0x7FFFFFFF or one above
    // the limit, at every shift, and powers of two on either side.
    for (int k = 0; k <= 32; ++k) {
        const int64_t top = az::shl64(0x7FFFFFFF, k);
        xs.insert(xs.end(), {top, top + ((int64_t{1} << k) - 1), az::shl64(0x7FFFFFFE, k) + ((int64_t{1} << k) - 1),
                             az::sub64(top, 1)});
    }
    for (int k = 30; k < 63; ++k) {
        const int64_t p = int64_t{1} << k;
        xs.insert(xs.end(), {p - 1, p, p + 1});
    }
    Rng rng(11);
    for (int i = 0; i < 20000; ++i) {
        const int64_t x = static_cast<int64_t>(uint64_t{rng.next()} << 32 | rng.next());
        xs.push_back(az::asr64(x, static_cast<int>(rng.below(40))));
    }
    for (const int64_t x : xs) {
        ASSERT_EQ(az::norm_shift(x, 3), az::norm_shift3_clz(x)) << x;
        ASSERT_EQ(az::norm_shift(x, 7), az::norm_shift7_clz(x)) << x;
        ASSERT_EQ(az::norm_shift(x, 3), az::norm_shift3_clz64(x)) << x;
        ASSERT_EQ(az::norm_shift(x, 7), az::norm_shift7_clz64(x)) << x;
    }
}

TEST(SeparationFastForm, DivisionEqualsRestoringLoop) {
#if defined(AZ_ARMV5E_FAST_FORMS)
    const auto div31 = az::div31_armv5e;
#else
    const auto div31 = az::div31_by_divide;  // the AArch64 and x86-64 forms' division
#endif
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const int32_t edges[] = {1, 2, 3, 0x3FFFFFFF, 0x40000000, kMax - 1, kMax};
    std::vector<std::pair<int32_t, int32_t>> cases;
    for (const int32_t den : edges) {
        for (const int32_t num : {0, 1, den - 1, den, den < kMax ? den + 1 : den, kMax, -1,
                                  std::numeric_limits<int32_t>::min()}) {
            cases.emplace_back(num, den);
        }
    }
    Rng rng(12);
    for (int i = 0; i < 20000; ++i) {
        const int32_t den = static_cast<int32_t>(rng.next() >> (1 + rng.below(31))) | 1;
        cases.emplace_back(static_cast<int32_t>(rng.below(static_cast<uint32_t>(den) + 2u)), den);
        cases.emplace_back(static_cast<int32_t>(rng.next() >> 1), den);
    }
    for (const auto &[num, den] : cases) {
        ASSERT_EQ(az::restoring_div31(num, den), div31(num, den)) << num << " / " << den;
#if defined(AZ_ARMV5E_FAST_FORMS)
        // The division of the separation's assembly band loop.
        ASSERT_EQ(az::restoring_div31(num, den), az_sep_div31_armv5e(num, den)) << num << " / " << den;
#endif
    }
}


#if defined(AZ_ARMV5E_FAST_FORMS)

// The two assembly bin loops against the portable band statistics with
// their averaging and the centre bins, on extreme words (sums that wrap,
// -2^31 gains and scales, the scale 0x7FFFFFFF), every length up to 41
// bins and none; no word past the band written, no other band's averages
// changed.
TEST(SeparationFastForm, BinLoopsEqualPortable) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    const int32_t extremes[] = {kMin, kMax, 0, -1, 1, 0x40000000};
    Rng rng(13);
    for (int trial = 0; trial < 400; ++trial) {
        const int32_t n = static_cast<int32_t>(rng.below(42));
        auto word = [&] { return rng.below(3) == 0 ? extremes[rng.below(6)] : rng.i32() >> rng.below(32); };
        std::vector<ComplexQ31> l(43), r(43);
        for (auto &v : l) v = {word(), word()};
        for (auto &v : r) v = {word(), word()};
        // Statistics and averages against band_stats and smooth_band, on
        // averages of every magnitude (weights of negative ones included).
        auto st = std::make_unique<AzCntrState>();
        for (int b = 0; b < AZ_MAX_BANDS; ++b) {
            st->avg_pow_left[b] = static_cast<int64_t>(uint64_t{rng.next()} << 32 | rng.next()) >> rng.below(64);
            st->avg_pow_right[b] = static_cast<int64_t>(uint64_t{rng.next()} << 32 | rng.next()) >> rng.below(64);
            st->avg_cross_re[b] = static_cast<int64_t>(uint64_t{rng.next()} << 32 | rng.next()) >> rng.below(64);
            st->avg_cross_im[b] = static_cast<int64_t>(uint64_t{rng.next()} << 32 | rng.next()) >> rng.below(64);
        }
        auto want_st = std::make_unique<AzCntrState>(*st);
        const int32_t b = static_cast<int32_t>(rng.below(AZ_MAX_BANDS));
        az::BandStats got[2];
        az_sep_band_stats_armv5e(l.data(), r.data(), n, &st->avg_pow_left[b], got);
        const az::BandStats want = az::band_stats(l.data(), r.data(), 0, n);
        const az::BandAverages avgs{want_st->avg_pow_left, want_st->avg_pow_right, want_st->avg_cross_re,
                                    want_st->avg_cross_im};
        const az::BandStats want_avg = az::smooth_band(avgs, b, want);
        ASSERT_EQ(0, std::memcmp(&want, &got[0], sizeof want)) << n;
        ASSERT_EQ(0, std::memcmp(&want_avg, &got[1], sizeof want_avg)) << n;
        ASSERT_EQ(0, std::memcmp(want_st.get(), st.get(), sizeof *st)) << n;

        // Every other trial the centre's own scale, which has a path of its own.
        const int32_t g = word(), scale = trial % 2 == 0 ? kMax : word();
        std::vector<ComplexQ31> got_out(43, ComplexQ31{5, 5});
        az_sep_centre_bins_armv5e(got_out.data(), l.data(), r.data(), n, g, scale);
        for (int32_t k = 0; k < n; ++k) {
            // The frame loop's bin of separation_frame.h.
            const int64_t t_re = az::hi32(az::add64(az::mul64(l[k].re, g), az::mul64(r[k].re, g)));
            const int64_t t_im = az::hi32(az::add64(az::mul64(l[k].im, g), az::mul64(r[k].im, g)));
            ASSERT_EQ(az::mul32_q31(static_cast<int32_t>(t_re), scale), got_out[k].re) << n << " bin " << k;
            ASSERT_EQ(az::mul32_q31(static_cast<int32_t>(t_im), scale), got_out[k].im) << n << " bin " << k;
        }
        for (std::size_t k = static_cast<std::size_t>(n); k < got_out.size(); ++k) {
            ASSERT_EQ(5, got_out[k].re);
            ASSERT_EQ(5, got_out[k].im);
        }
    }
}

#endif  // AZ_ARMV5E_FAST_FORMS

#if defined(AZ_ARMV5E_FAST_FORMS) || defined(AZ_NEON_FAST_FORMS)
constexpr int norm_shift3_ref(int64_t x) { return az::norm_shift(x, 3); }
constexpr int norm_shift7_ref(int64_t x) { return az::norm_shift(x, 7); }

// The target's quotient operands (the ARMv5TE assembly, two bands at once
// in NEON lanes, or both on ARMv7) against gain_quotient with the portable shift loops, on
// statistics of every bit length (0 to 63, negative ones, -2^63), values at
// the shifts' thresholds (0x7FFFFFFE, 0x7FFFFFFF and their multiples by 2^n)
// and random words.
TEST(SeparationFastForm, QuotientEqualsPortable) {
    auto portable = az::gain_quotient<norm_shift3_ref, norm_shift7_ref>;
    std::vector<int64_t> specials = {0, 1, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    for (int k = 0; k <= 32; ++k) {
        specials.push_back(az::shl64(0x7FFFFFFE, k));
        specials.push_back(az::shl64(0x7FFFFFFF, k));
        specials.push_back(az::add64(az::shl64(0x7FFFFFFF, k), 1));
    }
    Rng rng(14);
    auto value = [&]() -> int64_t {
        if (rng.below(3) == 0) return specials[rng.below(static_cast<uint32_t>(specials.size()))];
        const auto x = static_cast<int64_t>(uint64_t{rng.next()} << 32 | rng.next());
        return az::asr64(x, static_cast<int>(rng.below(64)));
    };
    // Powers mostly non-negative, as the statistics give them.
    auto stats = [&] {
        az::BandStats s{value(), value(), value(), value()};
        if (rng.below(2) == 0) s.pow_left = az::abs64(s.pow_left), s.pow_right = az::abs64(s.pow_right);
        return s;
    };
    for (int i = 0; i < 100000; ++i) {
        const az::BandStats cur[2] = {stats(), stats()}, avg[2] = {stats(), stats()};
        const az::GainQuotient want[2] = {portable(cur[0], avg[0]), portable(cur[1], avg[1])};
        auto expect_same = [&](const az::GainQuotient got[2], const char *form) {
            for (int j = 0; j < 2; ++j) {
                ASSERT_EQ(want[j].num, got[j].num) << form << " " << i << " band " << j;
                ASSERT_EQ(want[j].den, got[j].den) << form << " " << i << " band " << j;
            }
        };
#if defined(AZ_ARMV5E_FAST_FORMS)
        const az::GainQuotient armv5e[2] = {az::gain_quotient_armv5e(cur[0], avg[0]),
                                            az::gain_quotient_armv5e(cur[1], avg[1])};
        expect_same(armv5e, "armv5e");
#endif
#if defined(AZ_NEON_FAST_FORMS)
        az::GainQuotient neon[2];
        az::gain_quotient_pair_neon(cur, avg, neon);
        expect_same(neon, "neon");
#endif
        if (::testing::Test::HasFatalFailure()) return;
    }
}

#endif  // the forms with their own quotient

#if defined(AZ_NEON_FAST_FORMS)
constexpr int32_t div31_ref(int32_t num, int32_t den) { return az::restoring_div31(num, den); }

// The NEON gains of two quotients in lanes (AArch64's division or ARMv7's
// reciprocal one) against gain_of_quotient with
// the restoring division: quotients at and around the saturation (num >=
// den), negative numerators, dens <= 0, and random pairs across the root's
// table, in both lanes.
TEST(SeparationFastForm, LaneGainsEqualPortable) {
    Separation s(48000);
    const int32_t *tab = s.inst->tables.sqrt_tab;
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    const int32_t words[] = {kMin, -1, 0, 1, 2, 0x26666666, 0x3FFFFFFF, 0x40000000, kMax - 1, kMax};
    std::vector<az::GainQuotient> cases;
    for (const int32_t num : words) {
        for (const int32_t den : words) cases.push_back({num, den});
    }
    Rng rng(15);
    for (int i = 0; i < 20000; ++i) {
        const int32_t den = static_cast<int32_t>(rng.next() >> rng.below(32));
        cases.push_back({static_cast<int32_t>(rng.below(static_cast<uint32_t>(den < 1 ? 1 : den))), den});
    }
    auto portable = [&](az::GainQuotient q) { return az::gain_of_quotient<div31_ref>(q, tab); };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const az::GainQuotient pair[2] = {cases[i], cases[cases.size() - 1 - i]};
        int32_t got[2];
        az::gain_pair_neon(pair, tab, got);
        ASSERT_EQ(portable(pair[0]), got[0]) << pair[0].num << " / " << pair[0].den;
        ASSERT_EQ(portable(pair[1]), got[1]) << pair[1].num << " / " << pair[1].den;
    }
}
#endif

}  // namespace
