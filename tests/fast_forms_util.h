// fast_forms_util.h - a fixture for comparing the selected fast forms with
// the portable kernels, and word generators that reach the wrapping values.
#ifndef AZ_TESTS_FAST_FORMS_UTIL_H
#define AZ_TESTS_FAST_FORMS_UTIL_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fast_forms.h"
#include "test_util.h"

namespace aztest {

// Holds the fastest forms of this build and CPU in `fast`; skips where they
// are the portable kernels themselves. Restores the selection afterwards.
class FastFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        was_portable_ = std::strcmp(az_fast_forms().isa, "portable") == 0;
        az_select_portable_forms(false);
        fast = az_fast_forms();
        if (std::strcmp(fast.isa, "portable") == 0) GTEST_SKIP() << "no fast forms on this build or CPU";
    }
    void TearDown() override { az_select_portable_forms(was_portable_); }

    AzFastForms fast{};

private:
    bool was_portable_ = false;
};

// Words that stress wrapping: the extremes and their neighbours, powers of
// two, and (every other word) a random full-range word.
inline std::vector<int32_t> extreme_words(std::size_t n, uint32_t seed) {
    static constexpr int32_t kEdges[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, 0, -1, 1,
                                         0x40000000, -0x40000000, 0x7FFF, -0x8000, 0x10000, 0x3FFFFF};
    Rng r(seed);
    std::vector<int32_t> v(n);
    for (auto &w : v) w = (r.next() & 1u) ? r.i32() : kEdges[r.below(sizeof(kEdges) / sizeof(kEdges[0]))];
    return v;
}

// Bitwise equality of two arrays of any element type.
template <class T>
bool same_bits(const std::vector<T> &a, const std::vector<T> &b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace aztest

#endif  // AZ_TESTS_FAST_FORMS_UTIL_H
