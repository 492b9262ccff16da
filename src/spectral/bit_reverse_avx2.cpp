// bit_reverse_avx2.cpp - the 512-point bit reversal as the 240 exchanges of
// a pair table built at compile time, equal to az_bit_rev (which counts the
// reversal as it goes). Other lengths go to az_bit_rev.
#if defined(AZ_X86_FAST_FORMS)

#include <array>
#include <cstdint>
#include <utility>

#include "tovelin_audiozoom.h"

namespace az {

void bit_reverse_avx2(ComplexQ31 *buf, int32_t n, const int32_t *table);

namespace {

struct Pair {
    uint16_t i, j;
};

// Every (i, rev9(i)) with rev9(i) > i, in increasing i.
constexpr std::array<Pair, 240> kPairs512 = [] {
    std::array<Pair, 240> pairs{};
    std::size_t k = 0;
    for (uint32_t i = 0; i < 512; ++i) {
        uint32_t r = 0;
        for (int bit = 0; bit < 9; ++bit) r |= ((i >> bit) & 1u) << (8 - bit);
        if (r > i) pairs[k++] = {static_cast<uint16_t>(i), static_cast<uint16_t>(r)};
    }
    return pairs;
}();

}  // namespace

void bit_reverse_avx2(ComplexQ31 *buf, int32_t n, const int32_t *table) {
    if (n != 512) {
        az_bit_rev(buf, n, table);
        return;
    }
    for (const Pair p : kPairs512) std::swap(buf[p.i], buf[p.j]);
}

}  // namespace az

#endif  // AZ_X86_FAST_FORMS
