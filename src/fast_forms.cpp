// fast_forms.cpp - selection of the hot kernels' forms, once at load time.
#include "fast_forms.h"
#include "fast_forms_isa.h"

#include <cstdlib>
#include <cstring>

#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

// az_bit_rev for n = 512 by the 240 exchanges of az_bit_rev_table (the
// table-driven permutation, spectral/bit_reverse_table.cpp); other n as
// az_bit_rev.
void bit_reverse_by_table(ComplexQ31 *buf, int32_t n, const int32_t *table);


}  // namespace az

namespace {

constexpr AzFastForms kPortable{.fill = az_fill_cpxbuf,
                                .fft_forward = az_fft_radix2_dit_sp,
                                .fft_inverse = az_ifft_radix2_dif_sp,
                                .bit_reverse = az_bit_rev,
                                .split = az_doubleDFT,
                                .cpx_conj = az_get_cpx_conj,
                                .overlap_add = az_overlabadd,
                                .separation = az::separate_frame,
                                .highpass3 = az::highpass3_portable,
                                .mix_block = az::mix_block,
                                .limiter = az::limit_block,
                                .delay_subtract_to16 = az::delay_subtract_to16,
                                .isa = "portable"};

#if defined(AZ_ARMV7_FAST_FORMS)
// ARMv7-A with NEON (Linux armhf, Android armeabi-v7a): per kernel the
// fastest of its NEON, ARMv5TE and portable forms in Thumb-2 (instructions
// per call under scripts/icount.sh armv7). The host conversion stays
// portable, which GCC vectorises with NEON itself; the ARMv5TE word passes
// lose to both.
constexpr AzFastForms kFastest{.fill = az::fill_armv5e,
                               .fft_forward = az::fft_forward_neon,
                               .fft_inverse = az::fft_inverse_neon,
                               .bit_reverse = az::bit_reverse_armv5e,
                               .split = az::split_neon,
                               .cpx_conj = az::cpx_conj_neon,
                               .overlap_add = az::overlap_add_neon,
                               .separation = az::separation_neon,
                               .highpass3 = az::highpass3_neon,
                               .mix_block = az::mix_block_neon,
                               .limiter = az::limit_block_neon,
                               .shift_right_pair = az::shift_right_pair_neon,
                               .shift_left_pair = az::shift_left_pair_neon,
                               .shift_left = az::shift_left_neon,
                               .delay_subtract_to16 = az::delay_subtract_to16_neon,
                               .restore_to_output = az::restore_to_output_neon,
                               .isa = "neon+armv5e"};
#elif defined(AZ_ARMV5E_FAST_FORMS)
constexpr AzFastForms kFastest{.fill = az::fill_armv5e,
                               .fft_forward = az::fft_forward_armv5e,
                               .fft_inverse = az::fft_inverse_armv5e,
                               .bit_reverse = az::bit_reverse_armv5e,
                               .split = az::split_armv5e,
                               .cpx_conj = az::cpx_conj_armv5e,
                               .overlap_add = az::overlap_add_armv5e,
                               .separation = az::separation_armv5e,
                               .highpass3 = az::highpass3_armv5e,
                               .mix_block = az::mix_block_armv5e,
                               .limiter = az::limit_block_fused,
                               .shift_right_pair = az::shift_right_pair_armv5e,
                               .shift_left_pair = az::shift_left_pair_armv5e,
                               .shift_left = az::shift_left_armv5e,
                               .delay_subtract_to16 = az::delay_subtract_to16_armv5e,
                               .restore_to_output = az::restore_to_output_armv5e,
                               .from_host16 = az::from_host16_armv5e,
                               .to_host16 = az::to_host16_armv5e,
                               .isa = "armv5e"};
#elif defined(AZ_NEON_FAST_FORMS)
constexpr AzFastForms kFastest{.fill = az_fill_cpxbuf,
                               .fft_forward = az::fft_forward_neon,
                               .fft_inverse = az::fft_inverse_neon,
                               .bit_reverse = az::bit_reverse_by_table,
                               .split = az::split_neon,
                               .cpx_conj = az::cpx_conj_neon,
                               .overlap_add = az::overlap_add_neon,
                               .separation = az::separation_neon,
                               .highpass3 = az::highpass3_neon,
                               .mix_block = az::mix_block_neon,
                               .limiter = az::limit_block_fused,
                               .shift_right_pair = az::shift_right_pair_neon,
                               .shift_left_pair = az::shift_left_pair_neon,
                               .shift_left = az::shift_left_neon,
                               .delay_subtract_to16 = az::delay_subtract_to16_neon,
                               .restore_to_output = az::restore_to_output_neon,
                               .from_host16 = az::from_host16_neon,
                               .to_host16 = az::to_host16_neon,
                               .isa = "neon"};
#elif defined(AZ_X86_FAST_FORMS)
// Taken only where the CPU has AVX2 (fastest() below).
constexpr AzFastForms kAvx2{.fill = az::fill_avx2,
                            .fft_forward = az::fft_forward_avx2,
                            .fft_inverse = az::fft_inverse_avx2,
                            .bit_reverse = az::bit_reverse_avx2,
                            .split = az::split_avx2,
                            .cpx_conj = az::cpx_conj_avx2,
                            .overlap_add = az::overlap_add_avx2,
                            .separation = az::separation_avx2,
                            .highpass3 = az::highpass3_avx2,
                            .mix_block = az::mix_block_avx2,
                            .limiter = az::limit_block_avx2,
                            .shift_right_pair = az::shift_right_pair_avx2,
                            .shift_left_pair = az::shift_left_pair_avx2,
                            .shift_left = az::shift_left_avx2,
                            .delay_subtract_to16 = az::delay_subtract_to16_avx2,
                            .restore_to_output = az::restore_to_output_avx2,
                            .from_host16 = az::from_host16_avx2,
                            .to_host16 = az::to_host16_avx2,
                            .isa = "avx2"};
#elif defined(AZ_WASM_SIMD_FAST_FORMS)
// The library's SIMD build for WebAssembly (the engine checks SIMD when it
// compiles the module; the package loads the portable build where it lacks
// it): the portable record with the SIMD forms in it.
constexpr AzFastForms wasm_simd128_forms() {
    AzFastForms f = kPortable;
    f.fft_forward = az::fft_forward_wasm;
    f.fft_inverse = az::fft_inverse_wasm;
    f.isa = "wasm_simd128";
    return f;
}
constexpr AzFastForms kFastest = wasm_simd128_forms();
#else
constexpr AzFastForms kFastest = kPortable;
#endif

// The fastest forms of this build, and on x86-64 of this CPU.
const AzFastForms &fastest() noexcept {
#if defined(AZ_X86_FAST_FORMS)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? kAvx2 : kPortable;
#else
    return kFastest;
#endif
}

// Constant-initialised, so any use before the selection below runs sees the
// portable kernels.
AzFastForms g_forms = kPortable;

// Load-time selection; AZ_PORTABLE=1 forces the portable kernels.
struct Selector {
    Selector() noexcept {
        const char *env = std::getenv("AZ_PORTABLE");
        g_forms = (env != nullptr && std::strcmp(env, "1") == 0) ? kPortable : fastest();
    }
};
const Selector g_selector;

}  // namespace

const AzFastForms &az_fast_forms() noexcept { return g_forms; }

void az_select_portable_forms(bool portable) noexcept { g_forms = portable ? kPortable : fastest(); }
