// xorshift32.h - the deterministic 32-bit generator shared by the tests and
// the fuzz targets (xorshift with shifts 13, 17, 5; period 2^32 - 1). The
// state must not be zero.
#ifndef AZ_TESTS_XORSHIFT32_H
#define AZ_TESTS_XORSHIFT32_H

#include <cstdint>

namespace aztest {

struct Xorshift32 {
    uint32_t s;
    explicit Xorshift32(uint32_t state) : s(state) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

}  // namespace aztest

#endif
