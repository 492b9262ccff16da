// The selected forms of the windowing, the transforms, the bit reversal, the
// split, the spectrum completion and the overlap-add (az_fast_forms(): ARMv5TE assembly, NEON, table walk) against the
// portable kernels, bit for bit, on random words of every size (values that
// wrap included), extreme words and impulses; other lengths and tables too,
// which the fast forms hand to the portable kernels.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "fast_forms.h"
#include "fixed_point.h"
#include "test_util.h"

namespace {

using aztest::Rng;
using Frame = std::vector<ComplexQ31>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Frames of n elements: random words scaled to 2^k for k = 0..31 (from
// values that never wrap to full-range words that always do), extremes,
// impulses and constant frames.
std::vector<Frame> test_frames(int32_t n, uint32_t seed) {
    // The seed fixes the whole sequence of frames, so a failure repeats exactly on the next run.
    // Each draw below moves the generator on, so adding or reordering draws changes the frames
    // that follow.
    Rng rng(seed);
    std::vector<Frame> frames;
    // With bits = 1 the shift is 31 and leaves only 0 or -1; with bits = 32 the shift is 0 and the
    // words keep their full range.
    for (int bits = 1; bits <= 32; ++bits) {
        Frame f(n);
        for (auto &c : f) c = {rng.i32() >> (32 - bits), rng.i32() >> (32 - bits)};
        frames.push_back(f);
    }
    const int32_t extremes[] = {kMin, kMax, -1, 0, 1, 0x40000000, -0x40000000, 0x3FFFFF};
    Frame mixed(n);
    for (auto &c : mixed) c = {extremes[rng.below(8)], extremes[rng.below(8)]};
    frames.push_back(mixed);
    for (const int32_t v : {kMin, kMax}) {
        frames.push_back(Frame(n, ComplexQ31{v, v}));
        // An empty frame has no element to carry an impulse, so n = 0 yields 35 frames and other
        // lengths 37.
        if (n == 0) continue;
        Frame impulse(n, ComplexQ31{0, 0});
        // The negation goes through az::neg32 because a plain -v would overflow int32_t, which is
        // undefined, when v is kMin.
        impulse[rng.below(static_cast<uint32_t>(n))] = {v, az::neg32(v)};
        frames.push_back(impulse);
    }
    return frames;
}

// Word-for-word equality of two frames (empty frames are equal).
bool same_words(const Frame &a, const Frame &b) {
    // data() of an empty vector may be null, which memcmp must not receive even with a size of
    // zero, hence the test for empty first.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ComplexQ31)) == 0);
}

using Kernel = void (*)(ComplexQ31 *, int32_t, const ComplexQ15 *);

// Runs both kernels on each test frame of n elements. A failed ASSERT leaves only this helper, so
// the calling test still goes on to its next length or table.
void expect_same(Kernel portable, Kernel fast, int32_t n, const ComplexQ15 *twiddle, uint32_t seed) {
    for (const Frame &in : test_frames(n, seed)) {
        // The kernels transform in place, so each one gets its own copy of the input.
        Frame want = in, got = in;
        portable(want.data(), n, twiddle);
        fast(got.data(), n, twiddle);
        ASSERT_TRUE(same_words(want, got)) << "n " << n;
    }
}

TEST(FftFastForm, ForwardEqualsPortable) {
    expect_same(az_fft_radix2_dit_sp, az_fast_forms().fft_forward, 512, az_fft_radix2_sp_twiddle_512, 1);
}

TEST(FftFastForm, InverseEqualsPortable) {
    expect_same(az_ifft_radix2_dif_sp, az_fast_forms().fft_inverse, 512, az_fft_radix2_sp_twiddle_512, 2);
}

TEST(FftFastForm, OtherLengthsAndTablesEqualPortable) {
    // Another table (the standard one with its first two entries swapped)
    // and shorter lengths.
    std::vector<ComplexQ15> other(az_fft_radix2_sp_twiddle_512, az_fft_radix2_sp_twiddle_512 + 256);
    // The swap makes the contents differ from the standard table, so a fast form that applied
    // constants built for that table here would give other words.
    std::swap(other[0], other[1]);
    for (const int32_t n : {0, 1, 2, 8, 64, 256, 512}) {
        expect_same(az_fft_radix2_dit_sp, az_fast_forms().fft_forward, n, other.data(), 3);
        expect_same(az_ifft_radix2_dif_sp, az_fast_forms().fft_inverse, n, other.data(), 4);
        // Length 512 with the standard table is already covered by the two tests above.
        if (n < 512) {
            expect_same(az_fft_radix2_dit_sp, az_fast_forms().fft_forward, n, az_fft_radix2_sp_twiddle_512, 5);
            expect_same(az_ifft_radix2_dif_sp, az_fast_forms().fft_inverse, n, az_fft_radix2_sp_twiddle_512, 6);
        }
    }
}

TEST(FftFastForm, ArbitraryTwiddleTablesEqualPortable) {
    // Random Q15 words with zero real or imaginary parts (or both) and the
    // extreme -32768 among them: every rotation a fast form tells apart.
    Rng rng(77);
    // 256 entries are half of the longest length used, the same size as the standard table for 512
    // points.
    std::vector<ComplexQ15> table(256);
    for (auto &w : table) {
        w = {rng.i16(), rng.i16()};
        // Cases 4 and 5 fall to the default, so about a third of the entries keep both random
        // parts.
        switch (rng.below(6)) {
            case 0: w.re = 0; break;
            case 1: w.im = 0; break;
            case 2: w = {0, 0}; break;
            // With both parts of an input word at kMin as well, two products of 2^46 add up to
            // 2^47, which is 2^32 after a shift by 15 and no longer fits a 32-bit word.
            case 3: w = {-32768, -32768}; break;
            default: break;
        }
    }
    for (const int32_t n : {16, 32, 128, 512}) {
        expect_same(az_fft_radix2_dit_sp, az_fast_forms().fft_forward, n, table.data(), 7);
        expect_same(az_ifft_radix2_dif_sp, az_fast_forms().fft_inverse, n, table.data(), 8);
    }
}

TEST(FftFastForm, BitReversalEqualsPortable) {
    // The table's index pairs belong to 512 points. For a shorter frame the swaps cannot be taken
    // from it, as an index could lie past the end of the data.
    for (const int32_t n : {0, 2, 4, 8, 256, 512}) {
        for (const Frame &in : test_frames(n, 7)) {
            Frame want = in, got = in;
            az_bit_rev(want.data(), n, az_bit_rev_table);
            az_fast_forms().bit_reverse(got.data(), n, az_bit_rev_table);
            ASSERT_TRUE(same_words(want, got)) << "n " << n;
        }
    }
}

TEST(FftFastForm, WindowingEqualsPortable) {
    Rng rng(10);
    const int32_t extremes[] = {kMin, kMax, -1, 0, 1};
    for (int rep = 0; rep < 40; ++rep) {
        std::vector<int32_t> left(256), right(256), win(256);
        // One shift serves the whole repetition, so its ordinary samples share a magnitude: full
        // range at 0, only 0 or -1 at 31.
        const int shift = static_cast<int>(rng.below(32));
        for (int i = 0; i < 256; ++i) {
            // About one sample in eight is an extreme, and the window draws its own independently,
            // so kMin can meet kMin: 2^62, the largest product two 32-bit words can give.
            left[i] = rng.below(8) == 0 ? extremes[rng.below(5)] : rng.i32() >> shift;
            right[i] = rng.i32() >> shift;
            // Repetition 0 uses the real window table; the later ones use random words, negative
            // ones included.
            win[i] = rep == 0 ? az_sinTab[i] : (rng.below(8) == 0 ? extremes[rng.below(5)] : rng.i32());
        }
        Frame want(256), got(256);
        az_fill_cpxbuf(left.data(), right.data(), want.data(), win.data());
        az_fast_forms().fill(left.data(), right.data(), got.data(), win.data());
        ASSERT_EQ(0, std::memcmp(want.data(), got.data(), 256 * sizeof(ComplexQ31))) << rep;
    }
}

TEST(FftFastForm, OverlapAddEqualsPortable) {
    Rng rng(11);
    const std::vector<Frame> frames = test_frames(512, 12);
    for (std::size_t rep = 0; rep < frames.size(); ++rep) {
        std::vector<int32_t> win(512), hist(256), hist_b(256);
        for (int i = 0; i < 512; ++i) win[i] = rep == 0 ? az_sinTab[i] : rng.i32();
        for (int i = 0; i < 256; ++i) hist[i] = rng.i32(), hist_b[i] = rng.i32();
        for (const bool two : {false, true}) {
            std::vector<int32_t> want(256), got(256), want_b(256), got_b(256);
            // The overlap-add reads the old history and writes the new one in place, so both sides
            // start from equal copies, renewed for each of the two modes.
            std::vector<int32_t> wh = hist, gh = hist, whb = hist_b, ghb = hist_b;
            az_overlabadd(want.data(), two ? want_b.data() : nullptr, wh.data(), two ? whb.data() : nullptr,
                          frames[rep].data(), win.data());
            az_fast_forms().overlap_add(got.data(), two ? got_b.data() : nullptr, gh.data(),
                                        two ? ghb.data() : nullptr, frames[rep].data(), win.data());
            ASSERT_EQ(want, got) << rep;
            ASSERT_EQ(wh, gh) << rep;
            // In the single-output pass both second outputs keep their initial zeros, since
            // neither form was given a pointer to them.
            ASSERT_EQ(want_b, got_b) << rep;
            ASSERT_EQ(whb, ghb) << rep;
        }
    }
}

TEST(FftFastForm, SplitEqualsPortable) {
    for (const Frame &in : test_frames(512, 9)) {
        // Both second frames start with the same filling of 7, so an element written by only one
        // of the forms shows up as a difference.
        Frame want = in, got = in, want_y(512, ComplexQ31{7, 7}), got_y(512, ComplexQ31{7, 7});
        az_doubleDFT(want.data(), want_y.data());
        az_fast_forms().split(got.data(), got_y.data());
        ASSERT_EQ(0, std::memcmp(want.data(), got.data(), 512 * sizeof(ComplexQ31)));
        ASSERT_EQ(0, std::memcmp(want_y.data(), got_y.data(), 512 * sizeof(ComplexQ31)));
    }
}

TEST(FftFastForm, SpectrumCompletionEqualsPortable) {
    const std::vector<Frame> frames = test_frames(512, 8);
    // Slides over three neighbouring frames at a time, 35 triples from 37 frames, so the arrays of
    // one call hold different data. Writing i + 2 on the left avoids an unsigned subtraction.
    for (std::size_t i = 0; i + 2 < frames.size(); ++i) {
        Frame want[3] = {frames[i], frames[i + 1], frames[i + 2]};
        Frame got[3] = {frames[i], frames[i + 1], frames[i + 2]};
        az_get_cpx_conj(want[0].data(), want[1].data(), want[2].data());
        az_fast_forms().cpx_conj(got[0].data(), got[1].data(), got[2].data());
        for (int s = 0; s < 3; ++s) {
            ASSERT_EQ(0, std::memcmp(want[s].data(), got[s].data(), 512 * sizeof(ComplexQ31))) << i << " " << s;
        }
    }
}

}  // namespace
