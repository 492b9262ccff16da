// bit_reverse_table.cpp - the exported table-driven 512-point bit reversal
// az_bit_rev_arm: the 240 exchanges of az_bit_rev_table, in table order;
// and the chain's table-walk form of az_bit_rev.
#include <utility>

#include "tovelin_audiozoom.h"

extern "C" {

void az_bit_rev_arm(ComplexQ31 *buf) {
    for (int p = 0; p < 240; ++p) std::swap(buf[az_bit_rev_table[2 * p]], buf[az_bit_rev_table[2 * p + 1]]);
}

}  // extern "C"

namespace az {

// The same permutation for n = 512 as the 240 exchanges of az_bit_rev_table
// (az_bit_rev_arm), in the same order: a table walk instead of the
// reversed-carry counter, for the targets where that is faster. Other n:
// az_bit_rev.
void bit_reverse_by_table(ComplexQ31 *buf, int32_t n, const int32_t *table) {
    if (n == 512) {
        // Eight exchanges per turn (240 = 30 x 8): the loop's own count and
        // branch shared by eight, and eight independent exchanges in flight.
        const int32_t *pair = az_bit_rev_table;
        for (int turn = 0; turn < 30; ++turn, pair += 16) {
#pragma GCC unroll 8
            for (int q = 0; q < 8; ++q) std::swap(buf[pair[2 * q]], buf[pair[2 * q + 1]]);
        }
    } else {
        az_bit_rev(buf, n, table);
    }
}

}  // namespace az
