// bit_reverse_arm.cpp - portable form of the table-driven 512-point bit
// reversal: the 240 exchanges of az_bit_rev_table, in table order.
#include "arm_features.h"

#if !AZ_ARM_DSP

#include <utility>

#include "tovelin_audiozoom.h"

extern "C" {

void az_bit_rev_arm(ComplexQ31 *buf) {
    for (int p = 0; p < 240; ++p) std::swap(buf[az_bit_rev_table[2 * p]], buf[az_bit_rev_table[2 * p + 1]]);
}

}  // extern "C"

#endif  // !AZ_ARM_DSP
