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
            az_fast_forms().separation(&got.st, &got.inst->tables, 0);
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
        az_fast_forms().separation(&got.st, &got.inst->tables, 0);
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
    for (const auto &[num, den] : cases) ASSERT_EQ(az::restoring_div31(num, den), div31(num, den)) << num << " / " << den;
}

}  // namespace
