// neon_armv7.h - <arm_neon.h> for the NEON forms (*_neon.cpp), with the
// AArch64 intrinsics they use written in ARMv7-A NEON where the target is
// 32-bit ARM. Each mapping computes exactly what the AArch64 instruction
// computes on every input; most cost nothing (a Q register of ARMv7 is two
// D registers, so a "high half" is a register name, and VUZP/VTRN/VZIP give
// both results of their AArch64 pairs at once). Internal to the library.
//
// The lane and shift counts of the intrinsics must be constants, so those
// mappings are macros, as <arm_neon.h> itself defines them.
#ifndef AZ_NEON_ARMV7_H
#define AZ_NEON_ARMV7_H

#include <arm_neon.h>

#if defined(__arm__) && !defined(__aarch64__)

// Lanes 0-1 (L < 2) or 2-3 of v: the D register that holds lane L.
template <int L>
inline int32x2_t az_neon_half_of_lane(int32x4_t v) {
    static_assert(L >= 0 && L < 4, "a lane of a four-lane vector");
    if constexpr (L < 2) {
        return vget_low_s32(v);
    } else {
        return vget_high_s32(v);
    }
}

// Products of the upper two lanes (SMULL2, SMLAL2, SMLSL2).
inline int64x2_t vmull_high_s32(int32x4_t a, int32x4_t b) { return vmull_s32(vget_high_s32(a), vget_high_s32(b)); }
inline int64x2_t vmlal_high_s32(int64x2_t acc, int32x4_t a, int32x4_t b) {
    return vmlal_s32(acc, vget_high_s32(a), vget_high_s32(b));
}
inline int64x2_t vmlsl_high_s32(int64x2_t acc, int32x4_t a, int32x4_t b) {
    return vmlsl_s32(acc, vget_high_s32(a), vget_high_s32(b));
}

// Products by a lane of a four-lane vector: ARMv7 takes the lane of one of
// its two D registers.
#define vmull_laneq_s32(a, v, lane) vmull_lane_s32((a), az_neon_half_of_lane<(lane)>(v), (lane) & 1)
#define vmlal_laneq_s32(acc, a, v, lane) vmlal_lane_s32((acc), (a), az_neon_half_of_lane<(lane)>(v), (lane) & 1)
#define vmlsl_laneq_s32(acc, a, v, lane) vmlsl_lane_s32((acc), (a), az_neon_half_of_lane<(lane)>(v), (lane) & 1)
#define vmull_high_laneq_s32(a, v, lane) vmull_laneq_s32(vget_high_s32(a), (v), (lane))
#define vmlal_high_laneq_s32(acc, a, v, lane) vmlal_laneq_s32((acc), vget_high_s32(a), (v), (lane))
#define vmlsl_high_laneq_s32(acc, a, v, lane) vmlsl_laneq_s32((acc), vget_high_s32(a), (v), (lane))

// Narrowing shift into the upper half (SHRN2): lo keeps lanes 0-1.
#define vshrn_high_n_s64(lo, x, n) vcombine_s32((lo), vshrn_n_s64((x), (n)))
// Widening add of the upper half (SADDW2).
inline int64x2_t vaddw_high_s32(int64x2_t acc, int32x4_t v) { return vaddw_s32(acc, vget_high_s32(v)); }

// The one-result permutations: the even or odd lanes of a, b (UZP1), the
// transposes (TRN1, TRN2), the interleave of the lower lanes (ZIP1), and
// the 64-bit interleaves (ZIP1, ZIP2 on 64-bit lanes).
inline int32x4_t vuzp1q_s32(int32x4_t a, int32x4_t b) { return vuzpq_s32(a, b).val[0]; }
inline int32x4_t vtrn1q_s32(int32x4_t a, int32x4_t b) { return vtrnq_s32(a, b).val[0]; }
inline int32x4_t vtrn2q_s32(int32x4_t a, int32x4_t b) { return vtrnq_s32(a, b).val[1]; }
inline int32x2_t vzip1_s32(int32x2_t a, int32x2_t b) { return vzip_s32(a, b).val[0]; }
inline int64x2_t vzip1q_s64(int64x2_t a, int64x2_t b) { return vcombine_s64(vget_low_s64(a), vget_low_s64(b)); }
inline int64x2_t vzip2q_s64(int64x2_t a, int64x2_t b) { return vcombine_s64(vget_high_s64(a), vget_high_s64(b)); }

// 64-bit lane compare, absolute value and negation (CMGT, ABS, NEG on
// 64-bit lanes). a > b exactly when b - a, saturated, is negative: the
// saturation keeps the sign of the true difference. The absolute value and
// negation wrap at -2^63, as the AArch64 instructions do.
inline uint64x2_t vcgtq_s64(int64x2_t a, int64x2_t b) {
    return vreinterpretq_u64_s64(vshrq_n_s64(vqsubq_s64(b, a), 63));
}
inline int64x2_t vnegq_s64(int64x2_t x) { return vsubq_s64(vdupq_n_s64(0), x); }
inline int64x2_t vabsq_s64(int64x2_t x) {
    const int64x2_t sign = vshrq_n_s64(x, 63);
    return vsubq_s64(veorq_s64(x, sign), sign);
}

// Byte table look-up in one 16-byte table (TBL): VTBL on the table's two D
// registers; an index of 16 or more gives 0 in both.
inline uint8x16_t vqtbl1q_u8(uint8x16_t table, uint8x16_t index) {
    const uint8x8x2_t t{{vget_low_u8(table), vget_high_u8(table)}};
    return vcombine_u8(vtbl2_u8(t, vget_low_u8(index)), vtbl2_u8(t, vget_high_u8(index)));
}
// The same in one 32-byte table (two vectors): VTBL on its four D registers;
// an index of 32 or more gives 0.
inline uint8x16_t vqtbl2q_u8(uint8x16x2_t table, uint8x16_t index) {
    const uint8x8x4_t t{{vget_low_u8(table.val[0]), vget_high_u8(table.val[0]), vget_low_u8(table.val[1]),
                         vget_high_u8(table.val[1])}};
    return vcombine_u8(vtbl4_u8(t, vget_low_u8(index)), vtbl4_u8(t, vget_high_u8(index)));
}

// Two consecutive vectors from or to memory (LD1/ST1 of two registers).
// GCC 12's <arm_neon.h> has no such loads for ARMv7: one VLD1/VST1 of four
// D registers (%h names a register pair as such a list). clang 14's has
// them, but gives them a 32-byte alignment hint that the words need not
// have (a bus error on a delay ring's odd position): two plain ones instead.
#if defined(__clang__)
#undef vld1q_s32_x2
#undef vst1q_s32_x2
inline int32x4x2_t vld1q_s32_x2(const int32_t *p) { return int32x4x2_t{{vld1q_s32(p), vld1q_s32(p + 4)}}; }
inline void vst1q_s32_x2(int32_t *p, int32x4x2_t v) {
    vst1q_s32(p, v.val[0]);
    vst1q_s32(p + 4, v.val[1]);
}
#else
inline int32x4x2_t vld1q_s32_x2(const int32_t *p) {
    int32x4x2_t v;
    __asm__("vld1.32 %h0, [%1]" : "=w"(v) : "r"(p), "m"(*reinterpret_cast<const int32_t(*)[8]>(p)));
    return v;
}
inline void vst1q_s32_x2(int32_t *p, int32x4x2_t v) {
    __asm__("vst1.32 %h2, [%1]" : "=m"(*reinterpret_cast<int32_t(*)[8]>(p)) : "r"(p), "w"(v));
}
#endif

#endif  // 32-bit ARM

namespace az {

// lo32(lo >> N) in lanes 0-1 and lo32(hi >> N) in lanes 2-3 (SHRN, SHRN2).
// On ARMv7 both narrow straight into the halves of one Q register, which
// GCC 12 does not manage from the intrinsics (it narrows into D registers
// of their own and copies them together). The result takes hi's register,
// its upper half written first: a VSHRN reads all of its source before it
// writes, and lo lives in another register.
template <int N>
inline int32x4_t narrow_pair_s64(int64x2_t lo, int64x2_t hi) {
#if defined(__aarch64__)
    return vshrn_high_n_s64(vshrn_n_s64(lo, N), hi, N);
#else
    int32x4_t r;
#if defined(__clang__)  // clang ties operands of one type only
    __asm__("vshrn.i64 %f0, %q2, %3\n\tvshrn.i64 %e0, %q1, %3"
            : "=w"(r)
            : "w"(lo), "0"(vreinterpretq_s32_s64(hi)), "i"(N));
#else  // the same; GCC 12 allocates the transforms' registers better so
    __asm__("vshrn.i64 %f0, %q2, %3\n\tvshrn.i64 %e0, %q1, %3" : "=w"(r) : "w"(lo), "0"(hi), "i"(N));
#endif
    return r;
#endif
}

// The same words with no operand tied to the result: on AArch64 by UZP1 of
// the two full shifts (one instruction more than SHRN, SHRN2, but it spares
// register moves before an ST2 that takes the result), on ARMv7 as above.
template <int N>
inline int32x4_t narrow_pair_untied_s64(int64x2_t lo, int64x2_t hi) {
#if defined(__aarch64__)
    return vuzp1q_s32(vreinterpretq_s32_s64(vshrq_n_s64(lo, N)), vreinterpretq_s32_s64(vshrq_n_s64(hi, N)));
#else
    return narrow_pair_s64<N>(lo, hi);
#endif
}

}  // namespace az

#endif  // AZ_NEON_ARMV7_H
