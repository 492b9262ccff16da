// Limiter window: regenerated from its rule in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tovelin_audiozoom.h"

TEST(HannLimit, MatchesRuleAndOverlapSum) {
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 128; ++i) {
        const double s = std::sin(pi * i / 255.0), c = std::cos(pi * i / 255.0);
        EXPECT_EQ(az_hann_LIMIT[i], static_cast<int16_t>(std::floor(32767.0 * s * s))) << i;
        EXPECT_EQ(az_hann_LIMIT[128 + i], static_cast<int16_t>(std::floor(32767.0 * c * c))) << i;
        // Overlapping halves add to 32766/32768, 32767 where entry 0 or 128 takes part.
        EXPECT_EQ(az_hann_LIMIT[i] + az_hann_LIMIT[128 + i], i == 0 ? 32767 : 32766) << i;
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(az_hann_LIMIT) % 4, 0u);
}
