// checked_environment.cpp - where the library's assembly entries are
// wrapped (ARMv5TE), every test of the binary is a register check as well:
// after the tests, no call into assembly may have left a callee-saved
// register or the stack pointer changed.
#include <gtest/gtest.h>

#include "checked_call/checked_call.h"

namespace {

class CheckedEntries : public ::testing::Environment {
public:
    void TearDown() override {
        EXPECT_EQ(az_checked_fault, 0u) << "an assembly entry left a callee-saved register or sp changed";
    }
};

[[maybe_unused]] ::testing::Environment *const kCheckedEntries =
    aztest::kCheckedAsmEntries ? ::testing::AddGlobalTestEnvironment(new CheckedEntries) : nullptr;

}  // namespace
