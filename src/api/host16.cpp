// host16.cpp - the processing call's conversions between the host's
// interleaved 16-bit frames and the chain's Q31 words of left and right.
#include "fixed_point.h"
#include "kernels.h"

namespace az {

// left[i] = src[2i] << 16, right[i] = src[2i + 1] << 16: the host value as
// the high half of a Q31 word.
void from_host16_portable(const int16_t *src, int32_t *left, int32_t *right, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        left[i] = shl32(src[2 * i], 16);
        right[i] = shl32(src[2 * i + 1], 16);
    }
}

// dst[2i] and dst[2i + 1] the low 16 bits of left[i] and right[i].
void to_host16_portable(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        dst[2 * i] = static_cast<int16_t>(left[i]);
        dst[2 * i + 1] = static_cast<int16_t>(right[i]);
    }
}

}  // namespace az
