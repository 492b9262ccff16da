// The centre frame with stand-in separations: zero in, zero out; the
// 256-sample delay and near-unit gain of the analysis/synthesis pair; the
// first call after set-up; bins 257..511 left by the separation ignored.
// Then the exported frame and set-up with the direct/ambient separation.
#include "spectral/spectral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <memory>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using Block = std::vector<int32_t>;

// Stand-in separations: the centre spectrum is the left spectrum.
void copy_left(AzCntrState *st, const AzTableSet *) {
    for (int k = 0; k <= 256; ++k) st->cpxbuf_cntr[k] = st->cpxbuf_left[k];
}
// The same, with noise in the bins the frame must rebuild itself.
void copy_left_dirty_upper(AzCntrState *st, const AzTableSet *t) {
    copy_left(st, t);
    aztest::Rng r(static_cast<uint32_t>(st->cpxbuf_left[1].re) | 1u);
    for (int k = 257; k < 512; ++k) st->cpxbuf_cntr[k] = {r.i32(), r.i32()};
}

int32_t seen_out_scale;
void record_scale(AzCntrState *st, const AzTableSet *t) {
    seen_out_scale = st->out_scale;
    copy_left(st, t);
}

// A zeroed instance, as after set-up, with the spectral table pointers and
// 256-sample channel buffers.
struct CentreFrame : ::testing::Test {
    std::unique_ptr<AudioZoomInstance> inst = std::make_unique<AudioZoomInstance>();
    AzChannelBuffers bufs{};
    Block left = Block(256), right = Block(256), cntr = Block(256);

    void SetUp() override {
        bufs = {left.data(), right.data(), cntr.data(), 0};  // count is not read
        inst->buffers = &bufs;
        inst->cntr_scale = 0x7FFFFFFF;
        inst->tables.twiddle_tab = az_fft_radix2_sp_twiddle_512;
        inst->tables.bitrev_tab = az_bit_rev_table;
        inst->tables.sin_tab = az_sinTab;
    }
    // Feeds block t of the given signals and returns the centre block.
    Block run(const Block &l, const Block &r, az::SeparationStep sep) {
        left = l;
        right = r;
        bufs.left = left.data();
        bufs.right = right.data();
        Block out(256, 0x11111111);
        az::centre_frame(inst.get(), left.data(), right.data(), out.data(), sep);
        return out;
    }
};

Block sinusoid(int t, double amp, double cycles_per_sample, double phase = 0.0) {
    const double pi = std::acos(-1.0);
    Block b(256);
    for (int i = 0; i < 256; ++i) b[i] = static_cast<int32_t>(std::lround(amp * std::sin(2.0 * pi * cycles_per_sample * (256 * t + i) + phase)));
    return b;
}

TEST_F(CentreFrame, ZeroInputGivesZeroOutput) {
    const Block zero(256, 0);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(run(zero, zero, copy_left), zero) << t;
}

// With the left spectrum as centre, block t comes back in call t + 1 within
// 0.1 % of the amplitude; the first call carries nothing of its block.
TEST_F(CentreFrame, CopyLeftReturnsLeftDelayedByOneBlock) {
    const double amp = std::ldexp(1.0, 27);
    Block prev;
    for (int t = 0; t < 6; ++t) {
        const Block l = sinusoid(t, amp, 1000.0 / 48000.0), r = sinusoid(t, amp / 3, 0.013, 1.0);
        const Block out = run(l, r, copy_left);
        for (int i = 0; i < 256; ++i) {
            if (t == 0) {
                ASSERT_LT(std::abs(out[i]), amp / 16384) << i;
            } else {
                ASSERT_LE(std::fabs(out[i] - static_cast<double>(prev[i])), 1e-3 * amp) << t << " " << i;
            }
        }
        prev = l;
    }
}

TEST_F(CentreFrame, UpperBinsFromSeparationHaveNoEffect) {
    auto other = std::make_unique<AudioZoomInstance>(*inst);
    for (int t = 0; t < 3; ++t) {
        const Block l = sinusoid(t, 1 << 26, 0.05), r = sinusoid(t, 1 << 25, 0.21);
        const Block clean = run(l, r, copy_left);
        std::swap(inst, other);
        const Block dirty = run(l, r, copy_left_dirty_upper);
        std::swap(inst, other);
        EXPECT_EQ(clean, dirty) << t;
    }
}

TEST_F(CentreFrame, SeparationSeesCntrScaleInOutScale) {
    inst->cntr_scale = 0x12345678;
    run(Block(256, 5), Block(256, 7), record_scale);
    EXPECT_EQ(seen_out_scale, 0x12345678);
    EXPECT_EQ(inst->cntr.out_scale, 0x12345678);
}

// --- Exported frame with the direct/ambient separation ----------------------

// Feeds one block to a configured instance's own channel buffers.
Block mkcntr(AudioZoomInstance *inst, const Block &l, const Block &r) {
    std::copy(l.begin(), l.end(), inst->buffers->left);
    std::copy(r.begin(), r.end(), inst->buffers->right);
    Block out(256);
    az_mkcntr_proc(inst, out.data());
    return out;
}

// Identical channels are all centre: from the third call on each block
// returns the input block before it within 0.1 % of the amplitude.
TEST(MkcntrProc, IdenticalChannelsComeBackDelayed) {
    aztest::InstancePtr inst = aztest::make_instance(0);
    inst->cntr_scale = 0x7FFFFFFF;
    const double amp = std::ldexp(1.0, 27);
    Block prev;
    for (int t = 0; t < 8; ++t) {
        const Block x = sinusoid(t, amp, 1000.0 / 48000.0);
        const Block out = mkcntr(inst.get(), x, x);
        for (int i = 0; i < 256 && t >= 2; ++i) ASSERT_LE(std::fabs(out[i] - static_cast<double>(prev[i])), 1e-3 * amp) << t << " " << i;
        prev = x;
    }
}

// az_depth_init restarts the path: a used instance then answers exactly as
// a fresh one; the channel spectra and history are cleared, the centre
// spectrum is not, and the separation is set up for the rate.
TEST(MkcntrProc, DepthInitRestartsThePath) {
    aztest::InstancePtr used = aztest::make_instance(2), fresh = aztest::make_instance(2);
    used->cntr_scale = fresh->cntr_scale = 0x7FFFFFFF;
    aztest::Rng r(7u);
    Block noise(256);
    for (int t = 0; t < 3; ++t) {
        for (auto &v : noise) v = r.i32() >> 3;
        mkcntr(used.get(), noise, sinusoid(t, 1 << 26, 0.1));
    }
    const ComplexQ31 cntr_bin = used->cntr.cpxbuf_cntr[7];
    used->cntr.band_count = 0;
    az_depth_init(used.get());
    EXPECT_EQ(used->cntr.band_count, fresh->cntr.band_count);
    EXPECT_EQ(used->cntr.band_edges, fresh->cntr.band_edges);
    EXPECT_EQ(std::vector<int32_t>(std::begin(used->cntr.overlab_hist), std::end(used->cntr.overlab_hist)),
              std::vector<int32_t>(256, 0));
    for (int k = 0; k < 512; ++k) {
        ASSERT_EQ(used->cntr.cpxbuf_left[k], (ComplexQ31{0, 0})) << k;
        ASSERT_EQ(used->cntr.cpxbuf_right[k], (ComplexQ31{0, 0})) << k;
    }
    EXPECT_EQ(used->cntr.cpxbuf_cntr[7], cntr_bin);
    for (int t = 0; t < 3; ++t) {
        for (auto &v : noise) v = r.i32() >> 3;
        EXPECT_EQ(mkcntr(used.get(), noise, noise), mkcntr(fresh.get(), noise, noise)) << t;
    }
}

}  // namespace
