// fuzz_input.h - reads typed values from a fuzzer's byte string; past the
// end every read gives zero.
#ifndef AZ_FUZZ_FUZZ_INPUT_H
#define AZ_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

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

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Deterministic filler for large buffers: the tests' xorshift32, seeded odd.
struct Noise : aztest::Xorshift32 {
    explicit Noise(uint32_t seed) : Xorshift32(seed | 1u) {}
};

}  // namespace azfuzz

#endif
