// bit_reverse_table.cpp - the exported table-driven 512-point bit reversal
// az_bit_rev_arm: the 240 exchanges of az_bit_rev_table, in table order.
#include <utility>

#include "tovelin_audiozoom.h"

extern "C" {

void az_bit_rev_arm(ComplexQ31 *buf) {
    for (int p = 0; p < 240; ++p) std::swap(buf[az_bit_rev_table[2 * p]], buf[az_bit_rev_table[2 * p + 1]]);
}

}  // extern "C"
