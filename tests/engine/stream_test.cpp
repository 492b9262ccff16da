// Stream engine framing, observed through a stand-in block chain that
// passes each block through and marks the centre, so that the output stream
// must be the input stream delayed by exactly 256 samples.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "test_util.h"

namespace {

using aztest::make_instance;

int g_blocks = 0;

// Identity chain: left and right unchanged, centre = left + 1.
void identity_chain(AudioZoomInstance *, const az::WorkContext &, int32_t *left, int32_t *, int32_t *cntr, float,
                    float) {
    for (int i = 0; i < 256; ++i) cntr[i] = left[i] + 1;
    ++g_blocks;
}

// Feeds samples [pos, pos + n) of a ramp stream and returns the engine's
// answer for left.
std::vector<int32_t> feed(AudioZoomInstance *inst, int32_t pos, int32_t n) {
    AzChannelBuffers *b = inst->buffers;
    for (int32_t i = 0; i < n; ++i) {
        b->left[i] = 1000 + pos + i;
        b->right[i] = -(1000 + pos + i);
    }
    b->count = n;
    az::stream_process(inst, az::process_context, &identity_chain);
    EXPECT_EQ(b->count, n);
    EXPECT_EQ(inst->in_fill + inst->out_pending, 256);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(b->right[i], -b->left[i]);
    return std::vector<int32_t>(b->left, b->left + n);
}

// Expected output sample k of the ramp stream: 256 zeros, then the input.
int32_t expected(int32_t k) { return k < 256 ? 0 : 1000 + (k - 256); }

TEST(StreamEngine, OutputIsInputDelayedBy256WhateverTheCallSizes) {
    const std::vector<std::vector<int32_t>> partitions = {
        {4096},
        {1, 1, 1, 300, 255, 256, 257, 2048, 977},
        {255, 1, 255, 2, 2048, 2048, 100},
        {0, 7, 0, 511, 513, 1, 2047},
    };
    for (const auto &sizes : partitions) {
        auto inst = make_instance();
        int32_t pos = 0;
        for (int32_t n : sizes) {
            if (n > 2048) n = 2048;
            const auto out = feed(inst.get(), pos, n);
            for (int32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], expected(pos + i)) << pos + i;
            pos += n;
        }
    }
}

TEST(StreamEngine, OneFramePerCallProcessesABlockEvery256Calls) {
    auto inst = make_instance();
    g_blocks = 0;
    for (int32_t k = 0; k < 1024; ++k) {
        const auto out = feed(inst.get(), k, 1);
        ASSERT_EQ(out[0], expected(k));
        ASSERT_EQ(g_blocks, (k + 1) / 256) << k;
    }
}

struct FillCase {
    int32_t fill;  // F before the call
    int32_t n;
    int32_t blocks;
    int32_t in_fill_after;
    int32_t out_pending_after;
};

TEST(StreamEngine, CarryAndFifoCases) {
    const FillCase cases[] = {
        {255, 1, 1, 0, 256},       // one block, the oldest pending sample answered
        {255, 2048, 8, 255, 1},    // T = 2303: eight blocks, 255 samples carried
        {0, 300, 1, 44, 212},      // right after configuration
        {0, 255, 0, 255, 1},
        {100, 156, 1, 0, 256},
    };
    for (const auto &c : cases) {
        auto inst = make_instance();
        if (c.fill > 0) feed(inst.get(), 0, c.fill);
        g_blocks = 0;
        const auto out = feed(inst.get(), c.fill, c.n);
        EXPECT_EQ(g_blocks, c.blocks) << c.fill << "+" << c.n;
        EXPECT_EQ(inst->in_fill, c.in_fill_after) << c.fill << "+" << c.n;
        EXPECT_EQ(inst->out_pending, c.out_pending_after) << c.fill << "+" << c.n;
        for (int32_t i = 0; i < c.n; ++i) ASSERT_EQ(out[i], expected(c.fill + i));
    }
}

TEST(StreamEngine, CentreChannelFollowsTheSameFifo) {
    auto inst = make_instance();
    feed(inst.get(), 0, 300);
    const int32_t *c = inst->buffers->cntr;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(c[i], 0);
    for (int i = 256; i < 300; ++i) ASSERT_EQ(c[i], expected(i) + 1);
}

TEST(StreamEngine, InvariantAfterRandomCallSequences) {
    aztest::Rng rng(99);
    auto inst = make_instance();
    int32_t pos = 0;
    for (int call = 0; call < 400; ++call) {
        const int32_t n = static_cast<int32_t>(rng.below(3) == 0 ? rng.below(2049) : rng.below(300));
        const auto out = feed(inst.get(), pos, n);
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], expected(pos + i));
        ASSERT_GE(inst->out_pending, 1);
        ASSERT_LE(inst->in_fill, 255);
        pos += n;
    }
}

}  // namespace
