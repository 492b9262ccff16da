// float_conv.h - single-precision to integer conversion of the mix and the
// pass-through test.
#ifndef AZ_ENGINE_FLOAT_CONV_H
#define AZ_ENGINE_FLOAT_CONV_H

#include <cstdint>

namespace az {

// Truncation toward zero to a signed 32-bit integer; values beyond the range
// give the nearest limit and a NaN gives 0 (the ARM VFP/soft-float rule).
// Written out so that no target's native conversion of an out-of-range value
// (undefined in C++) is ever reached.
inline int32_t trunc_to_int32(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace az

#endif
