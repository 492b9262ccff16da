// The shared library exports exactly the interface's names, unmangled.
// The dynamic symbol table is read straight from the ELF file, so the check
// runs the same way natively and under an emulator.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/elf_file.h"

namespace {

// Every name the interface exports: functions and data.
const char *const kInterface[] = {
    // host calls
    "Tovelin_AudioZoom_wrapper_Init", "Tovelin_AudioZoom_wrapper_SetPar",
    "Tovelin_AudioZoom_wrapper_Exe", "Tovelin_AudioZoom_wrapper_DeInit", "Orvalis_AudioZoom_Init",
    "Orvalis_AudioZoom_SamplingRateConfig", "Orvalis_AudioZoom_ZoomPosConfig",
    "Orvalis_AudioZoom_Exe", "Orvalis_AudioZoom_DeInit", "obx_az_check_version",
    // engine stages
    "TavoAudioZoom_Exe", "getCenterGain", "getAmbientGain", "AudioZoom_proc", "audio_zoom_proc",
    "az_doDelay_init", "az_Delay_frame_proc", "Orvalis_sh16bitright", "Orvalis_sh16bitleft",
    // spectral kernels
    "az_fft_radix2_dit_sp", "az_ifft_radix2_dif_sp", "az_bit_rev", "az_fft_radix2_dit_sp_arm",
    "az_ifft_radix2_dif_sp_arm", "az_bit_rev_arm", "az_doubleDFT", "az_doubleIDFT",
    "az_doubleDFT_arm", "az_doubleIDFT_arm", "az_mkcntr_init", "az_mkcntr_proc", "az_depth_init",
    "az_fill_cpxbuf", "az_get_cpx_conj", "az_get_cpx_conj2", "az_overlabadd_init",
    "az_overlabadd", "az_fill_cpxbuf_16bit_arm", "az_get_cpx_conj_arm",
    "az_overlabadd_16bit_asm", "az_overlabadd_asm3",
    // separation
    "az_Table_init", "az_direct_ambient_seperation_init", "az_fsqrt",
    "az_direct_ambient_seperation_proc", "az_direct_ambient_seperation_proc_arm",
    "az_Write_cpxC_DAS_arm",
    // conditioning
    "az_apply_headroom", "az_cmpns_headroom", "Tavo_BQ_narrow_sh2sh", "az_apply_headroom_arm",
    "az_cmpns_headroom_arm", "az_limiter_init", "tq_limiter_proc", "az_Limiter_Windowing_arm",
    "az_Limiter_Windowing_arm2", "az_Limiter_Windowing_arm3", "az_Limiter_Apply_CompGain_arm",
    // constant tables
    "az_fft_radix2_sp_twiddle_512", "az_bit_rev_table", "az_sinTab", "az_sfERB48k",
    "az_sfERB44k", "az_sfERB32k", "fCoeff_HPF_8k", "fCoeff_HPF_16k", "fCoeff_HPF_22k",
    "fCoeff_HPF_24k", "fCoeff_HPF_32k", "fCoeff_HPF_44k", "fCoeff_HPF_48k", "fCoeff_BPF_16k",
    "fCoeff_BPF_22k", "fCoeff_BPF_24k", "fCoeff_BPF_32k", "fCoeff_BPF_44k", "fCoeff_BPF_48k",
    "az_hann_LIMIT", "level_cnt_table", "level_amb_table",
    // writable data
    "iir32str", "iir32micCal", "level_enf_table",
};

// The ElfFile constructor reports a missing, short or non-ELF file only through ok(). Throwing
// here fails the test with the path in the message, before a header field is read from unsuitable
// bytes.
aztest::ElfFile open_elf(const std::string &path) {
    aztest::ElfFile f(path);
    if (!f.ok()) throw std::runtime_error("not an ELF file: " + path);
    return f;
}

// Names of the defined global/weak symbols of default or protected
// visibility in .dynsym.
std::set<std::string> exported_names(const std::string &path) {
    // Walks the section headers, and for each dynamic symbol table reads its entries and looks up
    // their names in the string table its link field points to. A symbol has to pass the
    // definition, binding and visibility filters below to be collected.
    const aztest::ElfFile f = open_elf(path);
    const bool is64 = f.is64();
    std::set<std::string> names;
    for (std::size_t i = 0; i < f.sections(); ++i) {
        const aztest::ElfFile::Section dynsym = f.section(i);
        if (dynsym.type != 11) continue;  // SHT_DYNSYM
        const uint64_t stroff = f.section(dynsym.link).offset;
        // s is an offset within the table. It starts one entry in because entry 0 of an ELF symbol
        // table is the reserved null symbol, and the bound admits whole entries only: with 24-byte
        // entries and a size of 72, s takes 24 and 48.
        for (uint64_t s = dynsym.entsize; s + dynsym.entsize <= dynsym.size; s += dynsym.entsize) {
            const std::size_t e = dynsym.offset + s;
            const uint32_t name = f.get<uint32_t>(e);
            // The two ELF classes order the symbol fields differently. The 64-bit form puts info,
            // other and the section index right after the 4-byte name, while the 32-bit form has
            // the 4-byte value and size in between, hence 12, 13 and 14.
            const unsigned char info = f.get<unsigned char>(e + (is64 ? 4 : 12));
            const unsigned char other = f.get<unsigned char>(e + (is64 ? 5 : 13));
            const uint16_t shndx = f.get<uint16_t>(e + (is64 ? 6 : 14));
            // The info byte packs the binding in its high four bits and the symbol type in its low
            // four: 0x12 is binding 1 (global), type 2 (function). The type is not tested, so data
            // tables count as exports just like functions.
            const int bind = info >> 4;
            const int vis = other & 3;
            if (shndx == 0) continue;                  // undefined: an import
            if (bind != 1 && bind != 2) continue;      // not global or weak
            if (vis != 0 && vis != 3) continue;        // hidden or internal
            names.insert(f.string(stroff + name));
        }
    }
    return names;
}

// Names of the library's own (defined) symbols that a PLT slot relocation
// (JUMP_SLOT) refers to: a call of the library to itself through the PLT.
std::set<std::string> self_plt_names(const std::string &path) {
    const aztest::ElfFile f = open_elf(path);
    const bool is64 = f.is64();
    // Relocation type numbers are specific to each machine. An unknown machine throws, because a
    // wrong number would match no relocation and the test would pass without having checked
    // anything.
    uint32_t jump_slot = 0;
    switch (f.machine()) {
    case 3: case 62: jump_slot = 7; break;  // i386, x86-64
    case 40: jump_slot = 22; break;         // ARM
    case 183: jump_slot = 1026; break;      // AArch64
    default: throw std::runtime_error("unknown ELF machine " + std::to_string(f.machine()));
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < f.sections(); ++i) {
        const aztest::ElfFile::Section rel = f.section(i);
        if (rel.type != 4 && rel.type != 9) continue;  // SHT_RELA, SHT_REL
        // Two links lead to a name: the relocation section's link gives its symbol table, and that
        // table's link gives the string table.
        const aztest::ElfFile::Section symtab = f.section(rel.link);
        const uint64_t stroff = f.section(symtab.link).offset;
        // Unlike s in exported_names, r is an absolute file offset, and entry 0 is an ordinary
        // relocation, so nothing is skipped.
        for (uint64_t r = rel.offset; r + rel.entsize <= rel.offset + rel.size; r += rel.entsize) {
            const uint64_t info = f.word(r + 8, r + 4);
            // A 64-bit info word holds the type in its low 32 bits and the symbol index above
            // them, a 32-bit one the type in its low 8 bits. On ARM, 0x516 gives type 0x16, which
            // is 22, and symbol 5.
            const uint32_t rtype = is64 ? static_cast<uint32_t>(info) : static_cast<uint32_t>(info & 0xFF);
            const std::size_t sym = is64 ? static_cast<std::size_t>(info >> 32) : static_cast<std::size_t>(info >> 8);
            // Symbol index 0 means that the relocation names no symbol, so there is nothing to
            // look up.
            if (rtype != jump_slot || sym == 0) continue;
            const std::size_t e = symtab.offset + sym * symtab.entsize;
            const uint16_t shndx = f.get<uint16_t>(e + (is64 ? 6 : 14));
            if (shndx == 0) continue;  // an import (libc, runtime)
            names.insert(f.string(stroff + f.get<uint32_t>(e)));
        }
    }
    return names;
}

// An empty set passes. Each name found is reported as its own failure, so one run lists them all.
TEST(ExportedSymbols, NoCallOfTheLibraryToItselfThroughThePlt) {
    for (const auto &n : self_plt_names(AZ_SHARED_LIBRARY_PATH)) ADD_FAILURE() << "PLT call to own name: " << n;
}

TEST(ExportedSymbols, ExactlyTheInterface) {
    // The sets are compared in both directions with separate messages, so an accidental export and
    // a lost name can be told apart. A deliberate change to the interface needs the same change in
    // kInterface.
    const std::set<std::string> got = exported_names(AZ_SHARED_LIBRARY_PATH);
    const std::set<std::string> want(std::begin(kInterface), std::end(kInterface));
    for (const auto &n : got) EXPECT_TRUE(want.count(n)) << "exported but not in the interface: " << n;
    for (const auto &n : want) EXPECT_TRUE(got.count(n)) << "missing from the library: " << n;
}

TEST(ExportedSymbols, FileNameIsTheProductName) {
    const std::string path = AZ_SHARED_LIBRARY_PATH;
    // For a path without a slash, find_last_of returns npos, and adding 1 wraps to 0, so the whole
    // string is taken as the file name.
    EXPECT_EQ(path.substr(path.find_last_of('/') + 1), "lib_Tovelin_AudioZoom_v102.so");
}

}  // namespace
