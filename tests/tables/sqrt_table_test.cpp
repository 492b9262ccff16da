// Square-root table: regenerated from its rule in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tables/sqrt_table.h"

// Recomputes floor(sqrt(i / 2048) * (2^31 - 1)) for all 2049 entries, the end point included, and
// expects entry 2044 one unit above that rule.
TEST(SqrtTable, MatchesRuleExceptEntry2044) {
    for (int i = 0; i <= 2048; ++i) {
        const int64_t rule = static_cast<int64_t>(std::floor(std::sqrt(i / 2048.0) * 2147483647.0));
        EXPECT_EQ(az_sqrtTab[i], i == 2044 ? rule + 1 : rule) << i;
    }
    EXPECT_EQ(az_sqrtTab[2044], 2145385470);
    EXPECT_EQ(az_sqrtTab[2048], 0x7FFFFFFF);
}
