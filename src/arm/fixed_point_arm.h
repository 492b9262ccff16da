// fixed_point_arm.h - ARMv5TE forms of the 32 x 16-bit multiply helpers and
// count-leading-zeros, for the kernels under src/*/arm/ (AZ_ARM_DSP only).
//
// Each form computes its portable helper of fixed_point.h exactly; the
// tests on the ARM build prove it on random and extreme words:
//   smulwb(a, w) == mul32x16_hi(a, low half of w)   (SMULWB)
//   smulwt(a, w) == mul32x16_hi(a, hi16(w))         (SMULWT)
//   clz32(x)     == leading zero bits of x, 32 for 0 (CLZ)
// GCC already turns mul64, mul32_hi, mul32_q31 and add64(acc, mul64(a, b))
// into SMULL / SMLAL on ARMv5TE, so those need no ARM form. It does not use
// SMULWB for mul32x16_hi (it emits SMULL and two shifts), hence the forms
// below.
#ifndef AZ_ARM_FIXED_POINT_ARM_H
#define AZ_ARM_FIXED_POINT_ARM_H

#include "arm_features.h"

#if AZ_ARM_DSP

#include <cstdint>
#include <cstring>

#include "fixed_point.h"
#include "tovelin_audiozoom.h"

namespace az::arm {

// (a * w[15:0]) >> 16, w's low half taken as signed 16-bit: bits 47..16 of
// the 48-bit product, which always fit in 32 bits. The Q15 product of a
// 32-bit word and a 16-bit word, truncated one bit lower than >> 15.
inline int32_t smulwb(int32_t a, int32_t w) {
    int32_t r;
    __asm__("smulwb %0, %1, %2" : "=r"(r) : "r"(a), "r"(w));
    return r;
}

// (a * w[31:16]) >> 16, w's upper half taken as signed 16-bit: the same
// product with the upper half of a Q31 word as a Q15 factor.
inline int32_t smulwt(int32_t a, int32_t w) {
    int32_t r;
    __asm__("smulwt %0, %1, %2" : "=r"(r) : "r"(a), "r"(w));
    return r;
}

// 2 ((a * w[15:0]) >> 16) and 2 ((a * w[31:16]) >> 16), wrapping: the Q15
// product as the ARM kernels form it, with its lowest bit clear.
inline int32_t smulwb_x2(int32_t a, int32_t w) { return shl32(smulwb(a, w), 1); }
inline int32_t smulwt_x2(int32_t a, int32_t w) { return shl32(smulwt(a, w), 1); }

// Number of leading zero bits of x, 0..32 (32 for x == 0).
inline int clz32(uint32_t x) {
    int r;
    __asm__("clz %0, %1" : "=r"(r) : "r"(x));
    return r;
}

// A twiddle factor as one word: re in bits 15..0 (SMULWB), im in bits
// 31..16 (SMULWT). Built from the halves rather than loaded, so that it is
// computed once per group in registers.
inline int32_t twiddle_word(ComplexQ15 w) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(w.im)) << 16 |
                                static_cast<uint16_t>(w.re));
}

// Two consecutive 16-bit words w[0] (low half) and w[1] (upper half) as one
// word load; w must be 4-byte aligned. Little-endian order, as every
// ARM Linux and Android ABI has it.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pair_word assumes w[0] in the low half");
inline int32_t pair_word(const int16_t *w) {
    int32_t word;
    std::memcpy(&word, __builtin_assume_aligned(w, 4), sizeof word);
    return word;
}

}  // namespace az::arm

#endif  // AZ_ARM_DSP

#endif  // AZ_ARM_FIXED_POINT_ARM_H
