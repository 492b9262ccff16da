// bit_reverse_neon.cpp - the AArch64 form of the bit reversal: for n = 512
// the 240 exchanges of az_bit_rev_table in table order (as az_bit_rev_arm),
// a table walk that is faster there than the reversed-carry counter of
// az_bit_rev; the same permutation. Other n: az_bit_rev.
#if defined(AZ_NEON_FAST_FORMS) && defined(__aarch64__)

#include <utility>

#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

void bit_reverse_neon(ComplexQ31 *buf, int32_t n, const int32_t *table) {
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

#endif  // AZ_NEON_FAST_FORMS && __aarch64__
