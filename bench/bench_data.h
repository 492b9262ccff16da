// bench_data.h - the benchmarks' inputs: seeded words of a chosen level, as
// the chain hands them to its kernels (Google Benchmark's and the wasm
// benchmark's alike).
#ifndef AZ_BENCH_DATA_H
#define AZ_BENCH_DATA_H

#include <cstdint>
#include <vector>

#include "tovelin_audiozoom.h"

namespace azbench {

// n words of a linear congruential sequence, >> shift.
inline std::vector<int32_t> noise(std::size_t n, int shift, uint32_t seed) {
    std::vector<int32_t> v(n);
    for (auto &x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<int32_t>(seed) >> shift;
    }
    return v;
}

// A 512-bin spectrum of such words.
inline std::vector<ComplexQ31> spectrum(int shift, uint32_t seed) {
    const std::vector<int32_t> w = noise(1024, shift, seed);
    std::vector<ComplexQ31> s(512);
    for (std::size_t k = 0; k < 512; ++k) s[k] = {w[2 * k], w[2 * k + 1]};
    return s;
}

}  // namespace azbench

#endif  // AZ_BENCH_DATA_H
