// fixed_point_armv5e.h - the ARMv5TE forms of the helpers of fixed_point.h
// that one instruction computes exactly, under the same names in namespace
// az::armv5e, for the ARMv5TE kernel files (*_armv5e.cpp) alone; the tests
// hold both forms to the same formulas. Also the two word builders those
// files use for SMULWB/SMULWT operands. GCC already turns mul64, mul32_hi,
// mul32_q31 and add64(acc, mul64(a, b)) into SMULL / SMLAL, so those keep
// their portable form.
#ifndef AZ_FIXED_POINT_ARMV5E_H
#define AZ_FIXED_POINT_ARMV5E_H

#include <cstdint>
#include <cstring>

namespace az::armv5e {

// (a * w[15:0]) >> 16, w's low half taken as signed 16-bit: bits 47..16 of
// the 48-bit product, which always fit in 32 bits (SMULWB).
inline int32_t mul32_lo16(int32_t a, int32_t w) {
    int32_t r;
    __asm__("smulwb %0, %1, %2" : "=r"(r) : "r"(a), "r"(w));
    return r;
}

// (a * w[31:16]) >> 16, w's upper half taken as signed 16-bit (SMULWT).
inline int32_t mul32_hi16(int32_t a, int32_t w) {
    int32_t r;
    __asm__("smulwt %0, %1, %2" : "=r"(r) : "r"(a), "r"(w));
    return r;
}

// (a * b) >> 16 for a 16-bit b: SMULWB on the sign-extended b.
inline int32_t mul32x16_hi(int32_t a, int16_t b) { return mul32_lo16(a, b); }

// Number of leading zero bits of x, 0..32 (32 for x == 0) (CLZ).
inline int clz32(uint32_t x) {
    int r;
    __asm__("clz %0, %1" : "=r"(r) : "r"(x));
    return r;
}

// A twiddle factor as one word: re in bits 15..0 (SMULWB), im in bits
// 31..16 (SMULWT). Built from the halves rather than loaded, so that it is
// computed once per group in registers.
inline int32_t twiddle_word(int16_t re, int16_t im) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(im)) << 16 |
                                static_cast<uint16_t>(re));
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

}  // namespace az::armv5e

#endif  // AZ_FIXED_POINT_ARMV5E_H
