// Headroom shift and compensation, and the variants with a shift argument
// against their per-sample formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

// Runs the headroom shifts on a fresh instance and compares its channel buffers word by word with
// expected values. Each test loads samples and the count through fill, calls one shift on the
// instance, then copies the results out with get. inst_ owns the instance and b_ only borrows its
// buffers, so b_ has to be fetched again whenever inst_ is reset.
class Headroom : public ::testing::Test {
protected:
    void SetUp() override {
        inst_.reset(Orvalis_AudioZoom_Init());
        b_ = inst_->buffers;
    }
    // Fills the first len words of the three buffers from a fixed pattern.
    void fill(const std::vector<int32_t> &l, const std::vector<int32_t> &r, const std::vector<int32_t> &c) {
        // The length of l drives the loop and becomes the count, so r and c must be at least as
        // long as l.
        for (size_t i = 0; i < l.size(); ++i) b_->left[i] = l[i], b_->right[i] = r[i], b_->cntr[i] = c[i];
        b_->count = static_cast<int32_t>(l.size());
    }
    std::vector<int32_t> get(const int32_t *p, size_t n) const { return {p, p + n}; }

    aztest::InstancePtr inst_;
    AzChannelBuffers *b_ = nullptr;
};

TEST_F(Headroom, ApplyRoundsDownAndSkipsOddLastSample) {
    // The shift is 3 and rounds toward minus infinity: -1 stays -1 and -7 gives -1, where a
    // division by 8 would give 0. With five samples only the first four are shifted, so -9 and 123
    // survive.
    fill({-1, -8, 7, 0x7FFFFFFF, -9}, {8, INT32_MIN, -7, 1, 123}, {-8, -8, -8, -8, -8});
    az_apply_headroom(inst_.get());
    EXPECT_EQ(get(b_->left, 5), (std::vector<int32_t>{-1, -1, 0, 0x0FFFFFFF, -9}));
    EXPECT_EQ(get(b_->right, 5), (std::vector<int32_t>{1, -0x10000000, -1, 0, 123}));
    EXPECT_EQ(get(b_->cntr, 5), (std::vector<int32_t>(5, -8)));
}

TEST_F(Headroom, CompensateIsUnsaturatedOnAllThreeAndSkipsOddLastSample) {
    // Bits shifted out are dropped: 0x20000000 << 3 is 2^32 and leaves 0, and -0x10000001 wraps to
    // the positive 0x7FFFFFF8.
    fill({0x10000000, -1, 0x0FFFFFFF}, {-0x10000001, 0x20000000, 5}, {1, 0x30000000, 5});
    az_cmpns_headroom(inst_.get());
    EXPECT_EQ(get(b_->left, 3), (std::vector<int32_t>{INT32_MIN, -8, 0x0FFFFFFF}));
    EXPECT_EQ(get(b_->right, 3), (std::vector<int32_t>{0x7FFFFFF8, 0, 5}));
    EXPECT_EQ(get(b_->cntr, 3), (std::vector<int32_t>{8, INT32_MIN, 5}));
}

// The variants on random and extreme words, every shift, against
// x >> s (floor division by 2^s) and x << s modulo 2^32; cntr and words past
// 2m untouched.
TEST_F(Headroom, VariantsMatchTheirFormulas) {
    aztest::Rng rng(0x4EAD);
    const int32_t extremes[] = {0, 1, -1, INT32_MIN, INT32_MAX, 0x40000000, -0x40000000};
    for (int32_t count : {16, 17, 256, 2048}) {
        for (int32_t shift = 0; shift < 32; ++shift) {
            for (bool compensate : {false, true}) {
                std::vector<int32_t> l(2048), r(2048), c(2048);
                for (size_t i = 0; i < l.size(); ++i) {
                    l[i] = i < 7 ? extremes[i] : rng.i32();
                    r[i] = i < 7 ? extremes[6 - i] : rng.i32();
                    c[i] = rng.i32();
                }
                fill(l, r, c);
                // Must follow fill, which sets the count to 2048; the words past the smaller count
                // then hold known data that shows any overrun.
                b_->count = count;
                if (compensate) az_cmpns_headroom_arm(inst_.get(), shift);
                else az_apply_headroom_arm(inst_.get(), shift);
                const int32_t len = count & ~1;
                for (int32_t i = 0; i < 2048; ++i) {
                    const auto want = [&](int32_t x) -> int32_t {
                        if (i >= len) return x;
                        if (compensate) return static_cast<int32_t>(static_cast<uint32_t>(x) << shift);
                        // A double holds every 32-bit integer and its quotient by a power of two
                        // exactly, so floor gives the true result, such as -1 for x = -1 at shift
                        // 31.
                        return static_cast<int32_t>(std::floor(static_cast<double>(x) / std::ldexp(1.0, shift)));
                    };
                    ASSERT_EQ(b_->left[i], want(l[i])) << count << " " << shift << " " << i;
                    ASSERT_EQ(b_->right[i], want(r[i])) << count << " " << shift << " " << i;
                    // Unlike az_cmpns_headroom, the compensating variant leaves cntr alone.
                    ASSERT_EQ(b_->cntr[i], c[i]);
                }
            }
        }
    }
}

}  // namespace
