// bit_reverse_arm.cpp - the table-driven 512-point bit reversal on ARMv5TE:
// the 240 exchanges of az_bit_rev_table in table order, eight per loop turn
// (30 turns), both words of each element.
#include "arm_features.h"

#if AZ_ARM_DSP

#include <utility>

#include "tovelin_audiozoom.h"

extern "C" {

void az_bit_rev_arm(ComplexQ31 *buf) {
    const int32_t *pair = az_bit_rev_table;
    for (int turn = 0; turn < 30; ++turn, pair += 16) {
#pragma GCC unroll 8
        for (int k = 0; k < 16; k += 2) std::swap(buf[pair[k]], buf[pair[k + 1]]);
    }
}

}  // extern "C"

#endif  // AZ_ARM_DSP
