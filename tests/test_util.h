// test_util.h - small shared helpers for the library's tests.
#ifndef AZ_TESTS_TEST_UTIL_H
#define AZ_TESTS_TEST_UTIL_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tovelin_audiozoom.h"

namespace aztest {

// Owning handle for an instance-layer instance.
struct InstanceDeleter {
    void operator()(AudioZoomInstance *p) const { Orvalis_AudioZoom_DeInit(p); }
};
using InstancePtr = std::unique_ptr<AudioZoomInstance, InstanceDeleter>;

// A created and rate-configured instance (code 0: 48000 Hz) with zoom_max set
// as the wrapper would set it.
inline InstancePtr make_instance(int32_t rate_code = 0, float zoom_max = 4.0f) {
    InstancePtr p(Orvalis_AudioZoom_Init());
    if (p) {
        p->zoom_max = zoom_max;
        Orvalis_AudioZoom_SamplingRateConfig(p.get(), rate_code);
    }
    return p;
}

// The process-wide filter memories are never reset by the library; tests
// that compare two runs in one process start each run from rest.
inline void reset_filter_memories() { std::memset(iir32str, 0, sizeof(iir32str)); }

// Deterministic 32-bit generator (xorshift32), fixed seed per test.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int32_t i32() { return static_cast<int32_t>(next()); }
    int16_t i16() { return static_cast<int16_t>(next() >> 16); }
    // Uniform in [0, n).
    uint32_t below(uint32_t n) { return static_cast<uint32_t>((static_cast<uint64_t>(next()) * n) >> 32); }
};

// Interleaved stereo noise, frames x 2 values.
inline std::vector<int16_t> stereo_noise(std::size_t frames, uint32_t seed, int shift = 2) {
    Rng r(seed);
    std::vector<int16_t> v(frames * 2);
    for (auto &x : v) x = static_cast<int16_t>(r.i16() >> shift);
    return v;
}

}  // namespace aztest

#endif
