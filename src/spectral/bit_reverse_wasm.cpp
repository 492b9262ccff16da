// bit_reverse_wasm.cpp - WebAssembly SIMD form of the 512-point bit
// reversal, equal to az_bit_rev (other lengths go to az_bit_rev).
//
// With i = 256 t + 2 j + u (t, u in 0..1, j in 0..127) the 9-bit reversal
// is 256 u + 2 r(j) + t, r the 7-bit reversal. So the four elements 2j,
// 2j + 1, 2j + 256, 2j + 257 (two vectors of two elements) land on 2 r(j),
// 2 r(j) + 256, 2 r(j) + 1, 2 r(j) + 257: the same shape, transposed as a
// 2 x 2 matrix of 64-bit elements. The 128 such blocks are exchanged in
// pairs (j, r(j)), or transposed in place where j is its own reversal, all
// loads of a pair before its stores.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include <array>
#include <cstdint>

#include "kernels.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

using V = v128_t;

constexpr int rev7(int x) {
    int r = 0;
    for (int b = 0; b < 7; ++b) r |= ((x >> b) & 1) << (6 - b);
    return r;
}

// The first elements 2j and 2 r(j) of each exchanged pair of blocks, j <=
// r(j); equal where the block is transposed in place.
struct Exchange {
    uint16_t q, p;
};

constexpr int kPalindromes = 16;  // 7-bit j with r(j) == j
constexpr std::array<Exchange, (128 + kPalindromes) / 2> kExchanges = [] {
    std::array<Exchange, (128 + kPalindromes) / 2> e{};
    int n = 0;
    for (int j = 0; j < 128; ++j) {
        if (rev7(j) >= j) e[n++] = {static_cast<uint16_t>(2 * j), static_cast<uint16_t>(2 * rev7(j))};
    }
    return e;
}();

V load(const ComplexQ31 *p) { return wasm_v128_load(p); }
void store(ComplexQ31 *p, V v) { wasm_v128_store(p, v); }

// Stores the transpose of the block {a, b} (a from element q, b from q +
// 256) at element p and p + 256.
void store_transposed(ComplexQ31 *buf, int p, V a, V b) {
    store(buf + p, wasm_i64x2_shuffle(a, b, 0, 2));
    store(buf + p + 256, wasm_i64x2_shuffle(a, b, 1, 3));
}

}  // namespace

void bit_reverse_wasm(ComplexQ31 *buf, int32_t n, const int32_t *table) {
    if (n != 512) {
        az_bit_rev(buf, n, table);
        return;
    }
    for (const Exchange &e : kExchanges) {
        const V qa = load(buf + e.q), qb = load(buf + e.q + 256);
        const V pa = load(buf + e.p), pb = load(buf + e.p + 256);
        store_transposed(buf, e.p, qa, qb);
        if (e.p != e.q) store_transposed(buf, e.q, pa, pb);
    }
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
