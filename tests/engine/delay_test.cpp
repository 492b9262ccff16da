// The 256-sample delay line, the stage driver's bypass and the exported
// 16-bit shift utilities.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

// Input sample k is k + 1 on the left and its negative on the right, so the first 256 outputs are
// zero and output k >= 256 is k - 255 (output 256 is 1). The splits sum to 1024. The call of 300
// is longer than the ring, so its last 44 outputs come from samples that same call has stored; the
// call of 0 must leave the index at 44.
TEST(DelayLine, DelaysBy256WhateverTheSplit) {
    AudioZoomInstance inst{};
    az_doDelay_init(&inst);
    const std::vector<int32_t> splits = {100, 156, 1, 255, 300, 0, 212};
    std::vector<int32_t> x, y;
    int32_t pos = 0;
    for (int32_t n : splits) {
        std::vector<int32_t> bx(n), by(n);
        for (int32_t i = 0; i < n; ++i) {
            bx[i] = pos + i + 1;
            by[i] = -(pos + i + 1);
        }
        // The blocks are delayed in place, and the returned index must be stored back, because the
        // next call goes on from that ring position.
        inst.delay_idx = az_Delay_frame_proc(bx.data(), by.data(), inst.delay_left, inst.delay_right,
                                             inst.delay_idx, n, 1);
        x.insert(x.end(), bx.begin(), bx.end());
        y.insert(y.end(), by.begin(), by.end());
        pos += n;
    }
    EXPECT_EQ(inst.delay_idx, pos & 255);
    for (int32_t k = 0; k < pos; ++k) {
        ASSERT_EQ(x[k], k < 256 ? 0 : k - 255) << k;
        ASSERT_EQ(y[k], -x[k]) << k;
    }
}

// Mode 0 delays x through rx only. The fives in ry are there to show a stray write to the right
// ring.
TEST(DelayLine, OneChannelModeLeavesYAlone) {
    int32_t rx[256] = {}, ry[256];
    for (int i = 0; i < 256; ++i) ry[i] = 5;
    int32_t x[10], y[10];
    for (int i = 0; i < 10; ++i) x[i] = y[i] = i + 1;
    EXPECT_EQ(az_Delay_frame_proc(x, y, rx, ry, 250, 10, 0), 4);  // wraps at 256
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(x[i], 0);
        EXPECT_EQ(y[i], i + 1);
        // From index 250, ten samples fill slots 250 to 255 and then 0 to 3, so the next index is
        // 260 & 255 = 4.
        EXPECT_EQ(rx[(250 + i) & 255], i + 1);
    }
    for (int i = 0; i < 256; ++i) EXPECT_EQ(ry[i], 5);
    // A zero or negative count must hand the index back unchanged.
    EXPECT_EQ(az_Delay_frame_proc(x, y, rx, ry, 17, 0, 1), 17);
    EXPECT_EQ(az_Delay_frame_proc(x, y, rx, ry, 17, -3, 1), 17);
}

TEST(StageDriver, InactiveZoomLeavesBlockAndStateUntouched) {
    auto inst = aztest::make_instance();
    inst->zoom_active = 0;
    AzChannelBuffers *b = inst->buffers;
    b->count = 256;
    for (int i = 0; i < 256; ++i) {
        b->left[i] = i * 1000;
        b->right[i] = -i * 1000;
    }
    // The byte comparison takes in the whole instance, so a field added later is checked with no
    // change here; the samples behind b are compared on their own.
    const AudioZoomInstance before = *inst;
    AudioZoom_proc(inst.get());
    EXPECT_EQ(std::memcmp(&before, inst.get(), sizeof(before)), 0);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(b->left[i], i * 1000);
        ASSERT_EQ(b->right[i], -i * 1000);
    }
}

TEST(Shift16, BitPatterns) {
    const int32_t src[3] = {static_cast<int32_t>(0x80000000u), 0x00038001, -1};
    int32_t r[3], l[3];
    Orvalis_sh16bitright(r, src, 3);
    Orvalis_sh16bitleft(l, src, 3);
    // The right shift keeps the sign: 0x80000000 gives 0xFFFF8000, and -1 stays -1. The left shift
    // drops the upper half, so 0x00038001 gives 0x80010000 and 0x80000000 gives 0.
    EXPECT_EQ(static_cast<uint32_t>(r[0]), 0xFFFF8000u);
    EXPECT_EQ(r[1], 3);
    EXPECT_EQ(r[2], -1);
    EXPECT_EQ(static_cast<uint32_t>(l[1]), 0x80010000u);
    EXPECT_EQ(static_cast<uint32_t>(l[2]), 0xFFFF0000u);
    EXPECT_EQ(l[0], 0);
}

}  // namespace
