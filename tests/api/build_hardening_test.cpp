// The shipped library is linked hardened: every symbol bound at load time
// (no lazy binding, so no resolver runs inside the first processing call)
// with the relocated data made read-only afterwards (full RELRO), a
// non-executable stack, and stack-protected functions. Read from the ELF
// file itself, so the check runs the same way natively and under an emulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPtDynamic = 2, kPtGnuStack = 0x6474e551, kPtGnuRelro = 0x6474e552;
constexpr uint32_t kPfX = 1;
constexpr int64_t kDtNull = 0, kDtBindNow = 24, kDtFlags = 30, kDtFlags1 = 0x6ffffffb;
constexpr uint64_t kDfBindNow = 8, kDf1Now = 1;

struct Segment {
    uint32_t type, flags;
    uint64_t offset, filesz;
};

// The program headers and the dynamic entries of a little-endian ELF file
// (every target built here is little-endian), 32- or 64-bit.
class Elf {
public:
    explicit Elf(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        f_.assign(std::istreambuf_iterator<char>(in), {});
        ok_ = f_.size() >= 64 && std::memcmp(f_.data(), "\x7f" "ELF", 4) == 0;
        if (!ok_) return;
        is64_ = f_[4] == 2;
        const uint64_t phoff = is64_ ? get<uint64_t>(0x20) : get<uint32_t>(0x1C);
        const uint16_t phentsize = get<uint16_t>(is64_ ? 0x36 : 0x2A);
        const uint16_t phnum = get<uint16_t>(is64_ ? 0x38 : 0x2C);
        for (uint16_t i = 0; i < phnum; ++i) {
            const uint64_t p = phoff + uint64_t{i} * phentsize;
            Segment s{};
            s.type = get<uint32_t>(p);
            s.flags = get<uint32_t>(p + (is64_ ? 4 : 24));
            s.offset = is64_ ? get<uint64_t>(p + 8) : get<uint32_t>(p + 4);
            s.filesz = is64_ ? get<uint64_t>(p + 32) : get<uint32_t>(p + 16);
            segments_.push_back(s);
        }
    }
    bool ok() const { return ok_; }
    const Segment *segment(uint32_t type) const {
        for (const Segment &s : segments_)
            if (s.type == type) return &s;
        return nullptr;
    }
    // The value of dynamic tag `tag`, or -1 if absent.
    int64_t dynamic(int64_t tag) const {
        const Segment *d = segment(kPtDynamic);
        if (d == nullptr) return -1;
        const uint64_t entry = is64_ ? 16 : 8;
        for (uint64_t p = d->offset; p + entry <= d->offset + d->filesz; p += entry) {
            const int64_t t = is64_ ? static_cast<int64_t>(get<uint64_t>(p)) : get<int32_t>(p);
            if (t == kDtNull) break;
            if (t == tag) return is64_ ? static_cast<int64_t>(get<uint64_t>(p + 8)) : get<uint32_t>(p + 4);
        }
        return -1;
    }
    bool contains(const std::string &text) const {
        return std::search(f_.begin(), f_.end(), text.begin(), text.end()) != f_.end();
    }

private:
    template <typename T>
    T get(uint64_t off) const {
        T v{};
        if (off + sizeof(T) <= f_.size()) std::memcpy(&v, f_.data() + off, sizeof(T));
        return v;
    }
    std::vector<char> f_;
    bool ok_ = false, is64_ = false;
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
