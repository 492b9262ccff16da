// Band-edge tables: gapless cover of bins 0..256 with the band counts and
// widths of each rate family.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tovelin_audiozoom.h"

namespace {

// Turns each edge table into band widths, so that a first edge of 0 plus the exact widths fixes
// every later edge.
std::vector<int32_t> widths(const int32_t *edges, int bands) {
    std::vector<int32_t> w;
    for (int b = 0; b < bands; ++b) w.push_back(edges[b + 1] - edges[b]);
    return w;
}

TEST(ErbBands, CoverBins0To256WithoutGaps) {
    // These 38 widths sum to 257, which puts edge 38 at 257, one past bin 256.
    const std::vector<int32_t> w48 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 3, 2, 3, 3,
                                      4, 4, 4, 5, 6, 6, 7, 7, 9, 9, 11, 12, 13, 14, 16, 18, 20, 23, 40};
    const std::vector<int32_t> w32 = {1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 2, 3, 2, 3, 3, 4, 4,
                                      4, 5, 6, 6, 7, 7, 9, 9, 11, 11, 13, 15, 16, 18, 20, 22, 25, 17};
    EXPECT_EQ(az_sfERB48k[0], 0);
    EXPECT_EQ(az_sfERB32k[0], 0);
    EXPECT_EQ(widths(az_sfERB48k, 38), w48);
    EXPECT_EQ(widths(az_sfERB32k, 37), w32);
    for (int i = 0; i < 39; ++i) EXPECT_EQ(az_sfERB44k[i], az_sfERB48k[i]) << i;
    // The 44.1 kHz table repeats the 48 kHz values but must be a separate object at its own
    // address.
    EXPECT_NE(static_cast<const void *>(az_sfERB44k), static_cast<const void *>(az_sfERB48k));
}

}  // namespace
