// elf_file.h - a little-endian ELF file (32- or 64-bit; every target built
// here is little-endian) read into memory, for the tests that check the built
// library's symbols, relocations and segments from the file itself, so they
// run the same way natively and under an emulator.
#ifndef AZ_TESTS_API_ELF_FILE_H
#define AZ_TESTS_API_ELF_FILE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace aztest {

class ElfFile {
public:
    struct Section {
        uint32_t type, link;
        uint64_t offset, size, entsize;
    };
    struct Segment {
        uint32_t type, flags;
        uint64_t offset, filesz;
    };

    explicit ElfFile(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        f_.assign(std::istreambuf_iterator<char>(in), {});
        ok_ = f_.size() >= 64 && std::memcmp(f_.data(), "\x7f" "ELF", 4) == 0;
        is64_ = ok_ && f_[4] == 2;
    }

    bool ok() const { return ok_; }
    bool is64() const { return is64_; }
    uint16_t machine() const { return get<uint16_t>(0x12); }

    // The value of type T at byte offset off; throws past the end.
    template <typename T>
    T get(std::size_t off) const {
        T v{};
        if (off + sizeof(T) > f_.size()) throw std::runtime_error("truncated ELF");
        std::memcpy(&v, f_.data() + off, sizeof(T));
        return v;
    }
    // A field that is 64 bits wide at off64 in a 64-bit file, 32 bits at off32
    // in a 32-bit one.
    uint64_t word(std::size_t off64, std::size_t off32) const {
        return is64_ ? get<uint64_t>(off64) : get<uint32_t>(off32);
    }
    const char *string(std::size_t off) const {
        if (off >= f_.size()) throw std::runtime_error("truncated ELF");
        return reinterpret_cast<const char *>(f_.data() + off);
    }

    std::size_t sections() const { return get<uint16_t>(is64_ ? 0x3C : 0x30); }
    Section section(std::size_t i) const {
        const std::size_t base = word(0x28, 0x20) + i * get<uint16_t>(is64_ ? 0x3A : 0x2E);
        return {get<uint32_t>(base + 4), get<uint32_t>(base + (is64_ ? 0x28 : 0x18)),
                word(base + 0x18, base + 0x10), word(base + 0x20, base + 0x14),
                word(base + 0x38, base + 0x24)};
    }

    std::vector<Segment> segments() const {
        std::vector<Segment> out;
        const uint64_t phoff = word(0x20, 0x1C);
        const uint16_t phentsize = get<uint16_t>(is64_ ? 0x36 : 0x2A);
        const uint16_t phnum = get<uint16_t>(is64_ ? 0x38 : 0x2C);
        for (uint16_t i = 0; i < phnum; ++i) {
            const uint64_t p = phoff + uint64_t{i} * phentsize;
            out.push_back({get<uint32_t>(p), get<uint32_t>(p + (is64_ ? 4 : 24)), word(p + 8, p + 4),
                           word(p + 32, p + 16)});
        }
        return out;
    }

    bool contains(const std::string &text) const {
        return std::search(f_.begin(), f_.end(), text.begin(), text.end()) != f_.end();
    }

private:
    std::vector<unsigned char> f_;
    bool ok_ = false, is64_ = false;
};

}  // namespace aztest

#endif  // AZ_TESTS_API_ELF_FILE_H
