// host16_armv5e.cpp - the processing call's 16-bit conversions on
// ARMv5TE: the frames of a word-aligned host buffer in runs of four by
// LDM/STM (host16_armv5e.S), the rest (and any buffer only 2-byte aligned)
// by the portable loops. Equal to from_host16_portable and
// to_host16_portable.
#include <cstdint>

#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" {
void az_from_host16_armv5e(const int16_t *src, int32_t *left, int32_t *right, int32_t n);
void az_to_host16_armv5e(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n);
}

namespace az {

namespace {

// Frames the assembly takes: a multiple of 4, none from a misaligned buffer.
int32_t word_frames(const void *host, int32_t n) {
    return (reinterpret_cast<uintptr_t>(host) & 3u) == 0 && n > 0 ? n & ~3 : 0;
}

}  // namespace

void from_host16_armv5e(const int16_t *src, int32_t *left, int32_t *right, int32_t n) {
    const int32_t m = word_frames(src, n);
    az_from_host16_armv5e(src, left, right, m);
    from_host16_portable(src + 2 * m, left + m, right + m, n - m);
}

void to_host16_armv5e(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n) {
    const int32_t m = word_frames(dst, n);
    az_to_host16_armv5e(left, right, dst, m);
    to_host16_portable(left + m, right + m, dst + 2 * m, n - m);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
