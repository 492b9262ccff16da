// bit_reverse.cpp - bit-reversal permutation of a complex array.
#include <utility>

#include "tovelin_audiozoom.h"

extern "C" {

// Exchanges element i with element rev(i) (log2(n) bits) for every i whose
// reversal is larger, both words together. n a power of two; n <= 2 returns.
// The reversal is counted here (a reversed-carry counter), so the table
// argument is accepted for the call's shape and not read.
void az_bit_rev(ComplexQ31 *buf, int32_t n, const int32_t *) {
    if (n <= 2) return;
    int32_t j = 0;
    for (int32_t i = 1; i <= n - 2; ++i) {
        int32_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
        if (j > i) std::swap(buf[i], buf[j]);
    }
}

}  // extern "C"
