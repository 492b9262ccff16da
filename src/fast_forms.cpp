// fast_forms.cpp - selection of the hot kernels' forms, once at load time.
#include "fast_forms.h"

#include <cstdlib>
#include <cstring>

#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

#if defined(AZ_X86_FAST_FORMS)
// AVX2 forms (src/*/*_avx2.cpp), each equal to its portable kernel.
void fft_forward_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void fft_inverse_avx2(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
void bit_reverse_avx2(ComplexQ31 *buf, int32_t n, const int32_t *table);
void fill_avx2(const int32_t *left, const int32_t *right, ComplexQ31 *dst, const int32_t *win);
void split_avx2(ComplexQ31 *Z, ComplexQ31 *Y);
void completion_avx2(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
void overlap_add_avx2(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB, const ComplexQ31 *spec,
                      const int32_t *win);
void separation_avx2(AzCntrState *st, const AzTableSet *tables, int32_t scale);
void highpass3_avx2(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]);
void mix_block_avx2(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain);
void limit_block_avx2(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                      int32_t pair);
int32_t delay_avx2(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx, int32_t count,
                   int32_t mode);
#endif

}  // namespace az

namespace {

constexpr AzFastForms kPortable{az_fft_radix2_dit_sp,
                                az_ifft_radix2_dif_sp,
                                az_bit_rev,
                                az_fill_cpxbuf,
                                az_doubleDFT,
                                az_get_cpx_conj,
                                az_overlabadd,
                                az::separate_frame,
                                az::highpass3_portable,
                                az::mix_block,
                                az::limit_block,
                                az::delay_frame,
                                "portable"};

#if defined(AZ_X86_FAST_FORMS)
constexpr AzFastForms kAvx2{az::fft_forward_avx2,
                            az::fft_inverse_avx2,
                            az::bit_reverse_avx2,
                            az::fill_avx2,
                            az::split_avx2,
                            az::completion_avx2,
                            az::overlap_add_avx2,
                            az::separation_avx2,
                            az::highpass3_avx2,
                            az::mix_block_avx2,
                            az::limit_block_avx2,
                            az::delay_avx2,
                            "avx2"};
#endif

// Constant-initialised, so any use before the selection below runs sees the
// portable kernels.
AzFastForms g_forms = kPortable;

const AzFastForms &fastest() noexcept {
#if defined(AZ_X86_FAST_FORMS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return kAvx2;
#endif
    return kPortable;
}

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
