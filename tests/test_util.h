// test_util.h - small shared helpers for the library's tests.
#ifndef AZ_TESTS_TEST_UTIL_H
#define AZ_TESTS_TEST_UTIL_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "tovelin_audiozoom.h"
#include "xorshift32.h"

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

// The tests' generator: xorshift32, fixed seed per test (0 taken as 1).
struct Rng : Xorshift32 {
    explicit Rng(uint32_t seed) : Xorshift32(seed ? seed : 1u) {}
    int32_t i32() { return static_cast<int32_t>(next()); }
    int16_t i16() { return static_cast<int16_t>(next() >> 16); }
    // Uniform in [0, n).
    uint32_t below(uint32_t n) { return static_cast<uint32_t>((static_cast<uint64_t>(next()) * n) >> 32); }
};

// floor(p / d) for d > 0 (C++ division truncates toward zero): what an
// arithmetic right shift by log2(d) gives.
inline int64_t floor_div(int64_t p, int64_t d) { return p >= 0 ? p / d : -((-p + d - 1) / d); }

// The low 32 bits of v as a signed word: two's-complement wrap.
inline int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Runs interleaved stereo `in` through inst in processing calls of the given
// frame counts (used cyclically), into a new buffer or in place. With
// odd_counts every second call passes one value more (an odd count), which
// must be neither read nor written. Returns the output.
inline std::vector<int16_t> run_chunked(AudioZoomInstance *inst, const std::vector<int16_t> &in,
                                        const std::vector<int32_t> &sizes, bool odd_counts = false,
                                        bool in_place = false) {
    const int32_t frames = static_cast<int32_t>(in.size() / 2);
    std::vector<int16_t> src(in), out(in.size(), 0);
    src.push_back(0);  // the odd value past the last frame
    out.push_back(0);
    std::vector<int16_t> &dst = in_place ? src : out;
    for (int32_t f = 0, k = 0; f < frames; ++k) {
        const int32_t n = std::min(sizes[static_cast<std::size_t>(k) % sizes.size()], frames - f);
        const int32_t count = 2 * n + (odd_counts && (k & 1) ? 1 : 0);
        Orvalis_AudioZoom_Exe(inst, src.data() + 2 * f, dst.data() + 2 * f, count);
        f += n;
    }
    dst.pop_back();
    return dst;
}

// Interleaved stereo noise, frames x 2 values.
inline std::vector<int16_t> stereo_noise(std::size_t frames, uint32_t seed, int shift = 2) {
    Rng r(seed);
    std::vector<int16_t> v(frames * 2);
    for (auto &x : v) x = static_cast<int16_t>(r.i16() >> shift);
    return v;
}

}  // namespace aztest

// Spectral elements compare and print as values, so a failed EXPECT_EQ shows
// both (the record is the library's C type, in the global namespace).
inline bool operator==(const ComplexQ31 &a, const ComplexQ31 &b) { return a.re == b.re && a.im == b.im; }
inline void PrintTo(const ComplexQ31 &c, std::ostream *os) { *os << "{" << c.re << ", " << c.im << "}"; }
inline bool operator==(const AzBiquadState &a, const AzBiquadState &b) {
    return a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2 && a.residue == b.residue;
}
inline void PrintTo(const AzBiquadState &s, std::ostream *os) {
    *os << "{" << s.x1 << ", " << s.x2 << ", " << s.y1 << ", " << s.y2 << ", " << s.residue << "}";
}

#endif
