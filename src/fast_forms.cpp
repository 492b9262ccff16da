// fast_forms.cpp - selection of the hot kernels' forms, once at load time.
#include "fast_forms.h"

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

#if defined(AZ_ARMV5E_FAST_FORMS)
// ARMv5TE forms (src/*/*_armv5e.*), each equal to its portable kernel.
void fft_forward_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void cpx_conj_armv5e(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void fill_armv5e(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
void overlap_add_armv5e(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                        const int32_t *win);
void split_armv5e(ComplexQ31 *Z, ComplexQ31 *Y);
void bit_reverse_armv5e(ComplexQ31 *buf, int32_t n, const int32_t *table);
void highpass3_armv5e(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
void separation_armv5e(AzCntrState *st, const AzTableSet *tables, int32_t scale);
void mix_block_armv5e(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain);
void shift_right_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_armv5e(int32_t *x, int32_t len, int shift);
int32_t delay_subtract_to16_armv5e(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                   int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n);
void restore_to_output_armv5e(int32_t *left, int32_t *right, int32_t n);
void from_host16_armv5e(const int16_t *src, int32_t *left, int32_t *right, int32_t n);
void to_host16_armv5e(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n);
#endif

#if defined(AZ_NEON_FAST_FORMS)
// AArch64 forms (src/*/*_neon.cpp), each equal to its portable kernel.
void fft_forward_neon(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_neon(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void cpx_conj_neon(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void separation_neon(AzCntrState *st, const AzTableSet *tables, int32_t scale);
void highpass3_neon(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
void split_neon(ComplexQ31 *Z, ComplexQ31 *Y);
int32_t delay_subtract_to16_neon(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n);
void mix_block_neon(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain);
#endif

#if defined(AZ_X86_FAST_FORMS)
// x86-64 AVX2 forms (src/*/*_avx2.cpp), each equal to its portable kernel.
void fill_avx2(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
void fft_forward_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void bit_reverse_avx2(ComplexQ31 *buf, int32_t n, const int32_t *table);
void split_avx2(ComplexQ31 *Z, ComplexQ31 *Y);
void cpx_conj_avx2(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void overlap_add_avx2(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spectrum,
                      const int32_t *win);
void separation_avx2(AzCntrState *st, const AzTableSet *tables, int32_t scale);
void highpass3_avx2(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
void mix_block_avx2(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain);
void limit_block_avx2(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                      int32_t pair);
int32_t delay_subtract_to16_avx2(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n);
void shift_right_pair_avx2(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_pair_avx2(int32_t *left, int32_t *right, int32_t len, int shift);
void shift_left_avx2(int32_t *x, int32_t len, int shift);
void restore_to_output_avx2(int32_t *left, int32_t *right, int32_t n);
void from_host16_avx2(const int16_t *src, int32_t *left, int32_t *right, int32_t n);
void to_host16_avx2(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n);
#endif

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

#if defined(AZ_ARMV5E_FAST_FORMS)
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
                               .overlap_add = az_overlabadd,
                               .separation = az::separation_neon,
                               .highpass3 = az::highpass3_neon,
                               .mix_block = az::mix_block_neon,
                               .limiter = az::limit_block_fused,
                               .delay_subtract_to16 = az::delay_subtract_to16_neon,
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
