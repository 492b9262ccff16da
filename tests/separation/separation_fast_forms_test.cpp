// The separation's fast form against the portable kernel: its two helpers
// (the normalising shift from the bit length, the 31-bit quotient from one
// division) exhaustively on edge values and on many random operands, and
// whole frames on random and extreme spectra with the records compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fast_forms_util.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace {

// Values around every power of two and around the limit times every power
// of two, plus the 64-bit extremes.
std::vector<int64_t> shift_edges() {
    std::vector<int64_t> v{INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 1, -1, 0, 1};
    for (int s = 0; s < 63; ++s) {
        for (int64_t base : {int64_t{1} << s, az::shl64(0x7FFFFFFE, s), az::shl64(0x7FFFFFFF, s)}) {
            if (base <= 0) continue;
            for (int64_t d = -3; d <= 3; ++d) v.push_back(az::add64(base, d));
        }
    }
    return v;
}

TEST(SeparationFastHelpers, NormShiftFromBitLengthEqualsLoop) {
    const auto check = [](int64_t x) {
        ASSERT_EQ(az::norm_shift_bitlen<3>(x), az::norm_shift(x, 3)) << x;
        ASSERT_EQ(az::norm_shift_bitlen<7>(x), az::norm_shift(x, 7)) << x;
    };
    for (int64_t x : shift_edges()) check(x);
    aztest::Rng r(91);
    for (int i = 0; i < 1000000; ++i) {
        const int64_t x = static_cast<int64_t>((uint64_t{r.next()} << 32) | r.next());
        check(az::asr64(x, static_cast<int>(r.below(64))));  // every bit length
    }
}

TEST(SeparationFastHelpers, DivisionEqualsRestoringLoop) {
    std::vector<int32_t> edges{INT32_MIN, INT32_MIN + 1, -2, -1, 0, 1, 2, 3};
    for (int s = 1; s < 31; ++s) {
        for (int32_t d = -1; d <= 1; ++d) edges.push_back(static_cast<int32_t>((int64_t{1} << s) + d));
    }
    edges.insert(edges.end(), {0x7FFFFFFD, 0x7FFFFFFE, 0x7FFFFFFF});
    for (int32_t den : edges) {
        if (den <= 0) continue;
        for (int32_t num : edges) ASSERT_EQ(az::div31_by_divide(num, den), az::restoring_div31(num, den)) << num << "/" << den;
        for (int32_t d = -2; d <= 2; ++d) {
            const int32_t num = az::add32(den, d);
            ASSERT_EQ(az::div31_by_divide(num, den), az::restoring_div31(num, den)) << num << "/" << den;
        }
    }
    aztest::Rng r(17);
    for (int i = 0; i < 2000000; ++i) {
        const int32_t den = static_cast<int32_t>(r.next() >> (1 + r.below(31))) | 1;
        // Mostly below den (the quotient bits matter), sometimes anything.
        const int32_t num = (i & 7) ? static_cast<int32_t>(r.below(static_cast<uint32_t>(den))) : r.i32();
        ASSERT_EQ(az::div31_by_divide(num, den), az::restoring_div31(num, den)) << num << "/" << den;
    }
}

// A set-up separation record whose spectra are refilled every frame.
struct SeparationRecord {
    std::unique_ptr<AudioZoomInstance> inst = std::make_unique<AudioZoomInstance>();
    explicit SeparationRecord(int32_t rate) {
        az_Table_init(inst.get());
        AzCntrState &st = inst->cntr;
        az_direct_ambient_seperation_init(rate, &st.band_count, &st.band_edges, &st, &inst->tables);
        st.out_scale = 0x7FFFFFFF;
    }
};

using SeparationFastForm = aztest::FastFormsTest;

// Twenty frames in a row (the averages carry over), spectra of one of three
// kinds: the level the centre frame produces, full-range wrapping words, and
// identical channels (gains near one). Every byte of the records must agree.
TEST_F(SeparationFastForm, FramesMatchPortable) {
    for (int32_t rate : {48000, 44100, 32000, 16000}) {
        for (int kind = 0; kind < 3; ++kind) {
            SeparationRecord a(rate), b(rate);
            aztest::Rng r(static_cast<uint32_t>(rate + kind));
            for (int frame = 0; frame < 20; ++frame) {
                const std::vector<int32_t> w = aztest::extreme_words(2048, r.next());
                for (int k = 0; k < 512; ++k) {
                    ComplexQ31 l{w[4 * k], w[4 * k + 1]}, rt{w[4 * k + 2], w[4 * k + 3]};
                    if (kind == 0) l = {l.re >> 8, l.im >> 8}, rt = {rt.re >> 8, rt.im >> 8};
                    if (kind == 2) rt = l;
                    a.inst->cntr.cpxbuf_left[k] = b.inst->cntr.cpxbuf_left[k] = l;
                    a.inst->cntr.cpxbuf_right[k] = b.inst->cntr.cpxbuf_right[k] = rt;
                }
                az_direct_ambient_seperation_proc(&a.inst->cntr, &a.inst->tables, 0);
                fast.separation(&b.inst->cntr, &b.inst->tables, 0);
                ASSERT_EQ(std::memcmp(&a.inst->cntr, &b.inst->cntr, sizeof(AzCntrState)), 0)
                    << rate << " kind " << kind << " frame " << frame;
            }
        }
    }
}

// Band tables the one-pass output cannot take (a gap at the start, an empty
// and a reversed band): written band by band, as the portable kernel does.
TEST_F(SeparationFastForm, IrregularBandTablesMatchPortable) {
    static constexpr int32_t kEdges[][6] = {{3, 10, 10, 40, 200, 257}, {0, 10, 5, 40, 200, 257}};
    for (const auto &edges : kEdges) {
        SeparationRecord a(48000), b(48000);
        for (auto *rec : {&a, &b}) {
            rec->inst->cntr.band_count = 5;
            rec->inst->cntr.band_edges = edges;
        }
        aztest::Rng r(3);
        for (int k = 0; k < 512; ++k) {
            a.inst->cntr.cpxbuf_left[k] = b.inst->cntr.cpxbuf_left[k] = {r.i32() >> 8, r.i32() >> 8};
            a.inst->cntr.cpxbuf_right[k] = b.inst->cntr.cpxbuf_right[k] = {r.i32() >> 8, r.i32() >> 8};
        }
        az_direct_ambient_seperation_proc(&a.inst->cntr, &a.inst->tables, 0);
        fast.separation(&b.inst->cntr, &b.inst->tables, 0);
        EXPECT_EQ(std::memcmp(&a.inst->cntr, &b.inst->cntr, sizeof(AzCntrState)), 0) << edges[0];
    }
}

}  // namespace
