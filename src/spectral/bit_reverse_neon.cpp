// bit_reverse_neon.cpp - the AArch64 form of the bit reversal: for n = 512
// the 240 exchanges of az_bit_rev_table (az_bit_rev_arm), a table walk that
// is faster there than the reversed-carry counter of az_bit_rev; the same
// permutation. Other n: az_bit_rev.
#if defined(AZ_NEON_FAST_FORMS) && defined(__aarch64__)

#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

void bit_reverse_neon(ComplexQ31 *buf, int32_t n, const int32_t *table) {
    if (n == 512) {
        az_bit_rev_arm(buf);
    } else {
        az_bit_rev(buf, n, table);
    }
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS && __aarch64__
