// The shipped library is linked hardened: every symbol bound at load time
// (no lazy binding, so no resolver runs inside the first processing call)
// with the relocated data made read-only afterwards (full RELRO), a
// non-executable stack, and stack-protected functions. Read from the ELF
// file itself, so the check runs the same way natively and under an emulator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "api/elf_file.h"

namespace {

constexpr uint32_t kPtDynamic = 2, kPtGnuStack = 0x6474e551, kPtGnuRelro = 0x6474e552;
constexpr uint32_t kPfX = 1;
constexpr int64_t kDtNull = 0, kDtBindNow = 24, kDtFlags = 30, kDtFlags1 = 0x6ffffffb;
constexpr uint64_t kDfBindNow = 8, kDf1Now = 1;

using Segment = aztest::ElfFile::Segment;

// The program headers and the dynamic entries of the library's ELF file.
class Elf {
public:
    explicit Elf(const std::string &path) : f_(path) {
        if (f_.ok()) segments_ = f_.segments();
    }
    bool ok() const { return f_.ok(); }
    const Segment *segment(uint32_t type) const {
        for (const Segment &s : segments_)
            if (s.type == type) return &s;
        return nullptr;
    }
    // The value of dynamic tag `tag`, or -1 if absent.
    int64_t dynamic(int64_t tag) const {
        const Segment *d = segment(kPtDynamic);
        if (d == nullptr) return -1;
        const bool is64 = f_.is64();
        const uint64_t entry = is64 ? 16 : 8;
        for (uint64_t p = d->offset; p + entry <= d->offset + d->filesz; p += entry) {
            const int64_t t = is64 ? static_cast<int64_t>(f_.get<uint64_t>(p)) : f_.get<int32_t>(p);
            if (t == kDtNull) break;
            if (t == tag) return is64 ? static_cast<int64_t>(f_.get<uint64_t>(p + 8)) : f_.get<uint32_t>(p + 4);
        }
        return -1;
    }
    bool contains(const std::string &text) const { return f_.contains(text); }

private:
    aztest::ElfFile f_;
    std::vector<Segment> segments_;
};

TEST(BuildHardening, SharedLibraryIsLinkedHardened) {
    const Elf elf(AZ_SHARED_LIBRARY_PATH);
    ASSERT_TRUE(elf.ok()) << AZ_SHARED_LIBRARY_PATH;

    // -z now: DT_BIND_NOW, or the NOW bits of DT_FLAGS / DT_FLAGS_1.
    const int64_t flags = elf.dynamic(kDtFlags), flags1 = elf.dynamic(kDtFlags1);
    EXPECT_TRUE(elf.dynamic(kDtBindNow) >= 0 || (flags >= 0 && (flags & kDfBindNow)) ||
                (flags1 >= 0 && (flags1 & kDf1Now)))
        << "symbols bound lazily (link with -z now)";
    EXPECT_NE(elf.segment(kPtGnuRelro), nullptr) << "no RELRO segment (link with -z relro)";

    const Segment *stack = elf.segment(kPtGnuStack);
    ASSERT_NE(stack, nullptr) << "no PT_GNU_STACK: the loader assumes an executable stack";
    EXPECT_EQ(stack->flags & kPfX, 0u) << "executable stack";

    EXPECT_TRUE(elf.contains(std::string("__stack_chk_fail") + '\0'))
        << "no stack-protected function (-fstack-protector-strong)";
}

}  // namespace
