// Table-driven square root: the values of kRootCases, and on every table interval
// the root at the table point at or below x, plus under 1/256 of the step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tables/sqrt_table.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

struct RootCase {
    int32_t x, root;
};

// 0x7FFFFFFF: entry 2047 plus 0x7FF800 / 2^31 of the last step. 0x40001FFE
// and 0x40002000: the weight takes bits 1 to 12 only, so it restarts at
// every multiple of 0x2000 and the result falls back to entry 1024.
const RootCase kRootCases[] = {
    {0, 0}, {0x7FFFFFFF, 2146961341}, {0x40000000, 1518500249}, {0x40001FFE, 1518503143}, {0x40002000, 1518500249},
};

TEST(Fsqrt, ValuesOfTheCaseTable) {
    for (const RootCase &c : kRootCases) EXPECT_EQ(az_fsqrt(c.x, az_sqrtTab), c.root) << std::hex << c.x;
}

TEST(Fsqrt, RootAtTablePointBelowPlusPartOfStep) {
    aztest::Rng r(2049u);
    for (int n = 0; n < 100000; ++n) {
        const int32_t x = static_cast<int32_t>(r.next() >> 1);
        const double point = std::floor(x / 1048576.0) / 2048.0;  // (x >> 20) / 2048
        const double lo = std::floor(std::sqrt(point) * 2147483647.0) - 1.0;
        const double step = std::sqrt(point + 1.0 / 2048.0) * 2147483647.0 - lo;
        const int32_t got = az_fsqrt(x, az_sqrtTab);
        ASSERT_GE(got, lo) << x;
        ASSERT_LE(got, lo + 1.0 + step / 256.0) << x;
        ASSERT_LE(got / 2147483648.0, std::sqrt(x / 2147483648.0)) << x;
    }
}

}  // namespace
