// lanes_neon.h - lane rearrangements the AArch64 NEON forms of the spectral
// kernels share. Internal to the library.
#ifndef AZ_SPECTRAL_LANES_NEON_H
#define AZ_SPECTRAL_LANES_NEON_H

#include "neon_armv7.h"

#include <cstdint>

namespace az {

// The TBL byte order that reverses the four words of a vector.
inline uint8x16_t reverse_words_order() {
    static constexpr uint8_t kReverse[16] = {12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
    return vld1q_u8(kReverse);
}

// Lanes 3, 2, 1, 0 of v (order: reverse_words_order()). ARMv7 reverses
// the words of each D register and swaps the two, which costs less than
// its two-register table look-up; order is then unused.
inline int32x4_t reverse_words(int32x4_t v, [[maybe_unused]] uint8x16_t order) {
#if defined(__aarch64__)
    return vreinterpretq_s32_u8(vqtbl1q_u8(vreinterpretq_u8_s32(v), order));
#else
    const int32x4_t r = vrev64q_s32(v);
    return vcombine_s32(vget_high_s32(r), vget_low_s32(r));
#endif
}

}  // namespace az

#endif  // AZ_SPECTRAL_LANES_NEON_H
