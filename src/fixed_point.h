// fixed_point.h - the one vocabulary of fixed-point arithmetic for the library.
//
// Every wrapping sum, widening product and shift on the sample path goes
// through these helpers, so no expression can be signed overflow in C++.
// Each helper's name states its formula. Conversions from unsigned or wider
// types to int32_t/int64_t are modular (C++20), and >> on a signed value is
// an arithmetic shift (C++20), rounding toward minus infinity.
//
// Where an ARMv5TE instruction computes a helper exactly (the 32 x 16-bit
// multiply-high forms and the leading-zero count at the end of this file),
// fixed_point_armv5e.h gives that instruction under the same name in
// namespace az::armv5e, for the ARMv5TE forms alone; every other kernel,
// the portable ones included, computes with these, on every target.
#ifndef AZ_FIXED_POINT_H
#define AZ_FIXED_POINT_H

#include <bit>
#include <cstdint>

namespace az {

// --- Constants --------------------------------------------------------------

// The Q31 word nearest to v, -1 <= v < 1 (a constant's value written as its
// number: q31(0.3) is 0x26666666). For compile-time use only.
consteval int32_t q31(double v) {
    const double scaled = v * 2147483648.0;
    return static_cast<int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// --- 32-bit wrapping arithmetic ---------------------------------------------

// a + b modulo 2^32.
constexpr int32_t add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// a - b modulo 2^32.
constexpr int32_t sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// -a modulo 2^32 (-2^31 stays -2^31).
constexpr int32_t neg32(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// |a| saturated: |-2^31| gives 2^31 - 1, every other a its exact magnitude.
constexpr int32_t abs32_sat(int32_t a) { return a >= 0 ? a : (a == INT32_MIN ? INT32_MAX : neg32(a)); }

// x << n modulo 2^32 (bits shifted out are lost), 0 <= n <= 31.
constexpr int32_t shl32(int32_t x, int n) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) << n);
}
// x >> n, arithmetic (round toward minus infinity), 0 <= n <= 31.
constexpr int32_t asr32(int32_t x, int n) { return x >> n; }

// v / 2 truncated toward zero: a negative odd v gets one added before the
// arithmetic shift. Exact for every v, -2^31 included.
constexpr int32_t half32(int32_t v) { return asr32(add32(v, static_cast<int32_t>(static_cast<uint32_t>(v) >> 31)), 1); }

// --- 64-bit products, sums and shifts ---------------------------------------

// Full signed 32 x 32 -> 64-bit product (never overflows).
constexpr int64_t mul64(int32_t a, int32_t b) { return static_cast<int64_t>(a) * b; }

// a + b modulo 2^64.
constexpr int64_t add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
// a - b modulo 2^64.
constexpr int64_t sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
// -a modulo 2^64.
constexpr int64_t neg64(int64_t a) { return static_cast<int64_t>(0u - static_cast<uint64_t>(a)); }
// |a| modulo 2^64 (-2^63 stays -2^63).
constexpr int64_t abs64(int64_t a) { return a < 0 ? neg64(a) : a; }

// x >> n, arithmetic, 0 <= n <= 63.
constexpr int64_t asr64(int64_t x, int n) { return x >> n; }
// x << n modulo 2^64, 0 <= n <= 63.
constexpr int64_t shl64(int64_t x, int n) {
    return static_cast<int64_t>(static_cast<uint64_t>(x) << n);
}

// Low 32 bits of x as a signed word.
constexpr int32_t lo32(int64_t x) { return static_cast<int32_t>(x); }
// High 32 bits of x (x >> 32, arithmetic).
constexpr int32_t hi32(int64_t x) { return static_cast<int32_t>(x >> 32); }
// Low 32 bits of x zero-extended (the unsigned value 0 .. 2^32-1).
constexpr int64_t lo32u(int64_t x) { return static_cast<int64_t>(static_cast<uint32_t>(x)); }

// --- Multiply-high forms (ARM SMULL / SMULWB names) -------------------------

// High word of the 64-bit product: (a * b) >> 32 (SMULL, high register).
constexpr int32_t mul32_hi(int32_t a, int32_t b) { return hi32(mul64(a, b)); }
// (a * b) >> 31, low 32 bits kept: the Q31 product with truncation.
constexpr int32_t mul32_q31(int32_t a, int32_t b) { return lo32(asr64(mul64(a, b), 31)); }
// (a * b) >> 15, low 32 bits kept: a Q15 product with truncation.
constexpr int32_t mul32x16_q15(int32_t a, int16_t b) { return lo32(asr64(mul64(a, b), 15)); }

// x saturated to the 16-bit range -32768..32767, as a 32-bit word.
constexpr int32_t sat16(int32_t x) { return x > 32767 ? 32767 : (x < -32768 ? -32768 : x); }

// Upper half of a word (x >> 16, arithmetic) as a 16-bit value.
constexpr int16_t hi16(int32_t x) { return static_cast<int16_t>(x >> 16); }

}  // namespace az

namespace az {

// (a * b) >> 16 for a 32-bit a and a 16-bit b: the upper 32 bits of the
// 48-bit product, which always fit (SMULWB).
constexpr int32_t mul32x16_hi(int32_t a, int16_t b) { return lo32(asr64(mul64(a, b), 16)); }
// (a * w[15:0]) >> 16, the low half of w taken as a signed 16-bit factor
// (SMULWB).
constexpr int32_t mul32_lo16(int32_t a, int32_t w) { return mul32x16_hi(a, static_cast<int16_t>(w)); }
// (a * w[31:16]) >> 16, the upper half of w as the factor (SMULWT).
constexpr int32_t mul32_hi16(int32_t a, int32_t w) { return mul32x16_hi(a, hi16(w)); }
// Number of leading zero bits of x, 0..32 (32 for x == 0) (CLZ).
constexpr int clz32(uint32_t x) { return std::countl_zero(x); }

}  // namespace az

#endif  // AZ_FIXED_POINT_H
