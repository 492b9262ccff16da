// fuzz_input.h - reads typed values from a fuzzer's byte string; past the
// end every read gives zero.
#ifndef AZ_FUZZ_FUZZ_INPUT_H
#define AZ_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "xorshift32.h"

namespace azfuzz {

class Input {
public:
    Input(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A float that is often one of the values hosts get wrong (NaN, the
    // infinities, denormals, the largest finite value, negatives, the edges
    // of the zoom law), otherwise any bit pattern or a plain position.
    float special_f32() {
        static constexpr float kSpecial[] = {
            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
            -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
            -std::numeric_limits<float>::max(), 3.1e38f, 1.0e20f, -1.0f, -4.0f, 0.0f, -0.0f,
            1.0f, 1.00000012f, 1.1f, 1.2f, 4.0f, 1000.0f, 1000.1f};
        const uint8_t pick = u8();
        if (pick < 2 * std::size(kSpecial)) return kSpecial[pick % std::size(kSpecial)];
        if (pick < 220) return 1.0f + static_cast<float>(u8()) / 32.0f;
        return f32();
    }

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Deterministic filler for large buffers: the tests' xorshift32, seeded odd.
struct Noise : aztest::Xorshift32 {
    explicit Noise(uint32_t seed) : Xorshift32(seed | 1u) {}
};

// Campaign statistics: host calls made and audio frames handed to the
// library. With AZ_FUZZ_STATS set in the environment, every power-of-two
// execution prints the totals, so a campaign log gives calls and frames per
// execution (and with libFuzzer's exec/s, per hour).
struct Stats {
    uint64_t execs = 0, calls = 0, frames = 0;
    void call(uint64_t n_frames = 0) {
        ++calls;
        frames += n_frames;
    }
    void exec_done() {
        static const bool on = std::getenv("AZ_FUZZ_STATS") != nullptr;
        ++execs;
        if (on && (execs & (execs - 1)) == 0)
            std::fprintf(stderr, "az-stats: execs %llu calls %llu frames %llu\n",
                         static_cast<unsigned long long>(execs),
                         static_cast<unsigned long long>(calls),
                         static_cast<unsigned long long>(frames));
    }
};
inline Stats stats;

}  // namespace azfuzz

#endif
