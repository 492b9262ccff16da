// fft_armv5e.cpp - the 512-point transforms on ARMv5TE: stage and group
// loops over the assembly butterfly runs of fft_armv5e.S, in the portable
// kernels' data flow (each butterfly touches only its own pair, so the
// result is that of az_fft_radix2_dit_sp / az_ifft_radix2_dif_sp bit for
// bit). Eight of the nine stages run in pairs, four points at a time in
// registers: the spans 256 and 128, whose twiddles are all unit ones, 32
// and 16, 8 and 4, 2 and 1 (there the unit twiddles take the general
// products, which are exact for them too). The span 64 runs alone: groups 0
// and 1 with the unit twiddles (32767, 0) and (0, 32767), one product per
// term, the others with their own. The pairs of spans 32 to 4 load by
// LDRD/STRD and need an 8-byte aligned buffer; on any other one those
// stages run one by one (the groups of spans 4, 8 and 16 in one call per
// stage). Any other length or twiddle table goes to the portable kernels.
#include <cstdint>

#include "tovelin_audiozoom.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" {
void az_fft_fwd_run_armv5e(ComplexQ31 *a, int32_t h, const int32_t *w3);
void az_fft_fwd_unit0_armv5e(ComplexQ31 *a, int32_t h);
void az_fft_fwd_unit1_armv5e(ComplexQ31 *a, int32_t h);
void az_fft_fwd_groups4_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups);
void az_fft_fwd_groups8_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups);
void az_fft_fwd_groups16_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups);
void az_fft_fwd_first2_armv5e(ComplexQ31 *buf);
void az_fft_fwd_pair4_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups);
void az_fft_fwd_pair16_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups);
void az_fft_fwd_last2_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t blocks);
void az_fft_inv_run_armv5e(ComplexQ31 *a, int32_t h, const int32_t *w3);
void az_fft_inv_unit0_armv5e(ComplexQ31 *a, int32_t h);
void az_fft_inv_unit1_armv5e(ComplexQ31 *a, int32_t h);
void az_fft_inv_groups4_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups);
void az_fft_inv_groups8_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups);
void az_fft_inv_groups16_armv5e(ComplexQ31 *a, const int32_t *w3, int32_t groups);
void az_fft_inv_last2_armv5e(ComplexQ31 *buf);
void az_fft_inv_first2_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t blocks);
void az_fft_inv_pair4_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups);
void az_fft_inv_pair16_armv5e(ComplexQ31 *buf, const int32_t *tw, int32_t groups);
}

namespace az {

namespace {

// az_fft_radix2_sp_twiddle_512 as {re, im, -im} words, built at load; the
// unit runs need entries 0 and 1 to be (32767, 0) and (0, 32767). The
// paired stages take, per group g of their first stage, the words of
// twiddles g, 2g and 2g + 1 in the order their loads name them
// (fft_armv5e.S): one record of kBlockWords words per group.
constexpr int kBlocks = 128;
constexpr int kBlockWords = 11;
struct Twiddle3 {
    int32_t w[256][3];
    int32_t fwd_last2[kBlocks][kBlockWords];
    int32_t inv_first2[kBlocks][kBlockWords];
    bool usable;
    Twiddle3() noexcept : w{}, fwd_last2{}, inv_first2{}, usable(false) {
        const ComplexQ15 *t = az_fft_radix2_sp_twiddle_512;
        for (int g = 0; g < 256; ++g) {
            w[g][0] = t[g].re;
            w[g][1] = t[g].im;
            w[g][2] = -static_cast<int32_t>(t[g].im);
        }
        for (int g = 0; g < kBlocks; ++g) {
            // Forward: {re, im, -im} of g, {im, -im} of g, then 2g + 1 and 2g.
            const int32_t *src[4] = {w[g], w[g] + 1, w[2 * g + 1], w[2 * g]};
            const int len[4] = {3, 2, 3, 3};
            int32_t *f = fwd_last2[g];
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < len[k]; ++i) *f++ = src[k][i];
            // Inverse: {-im, im, re} of 2g, 2g + 1 and g, then {-im, im} of g.
            const int order[4] = {2 * g, 2 * g + 1, g, g};
            int32_t *v = inv_first2[g];
            for (int k = 0; k < 4; ++k) {
                *v++ = w[order[k]][2];
                *v++ = w[order[k]][1];
                if (k < 3) *v++ = w[order[k]][0];
            }
        }
        usable = t[0].re == 32767 && t[0].im == 0 && t[1].re == 0 && t[1].im == 32767;
    }
};
const Twiddle3 g_tw3;

bool fast_case(int32_t n, const ComplexQ15 *twiddle) {
    return n == 512 && twiddle == az_fft_radix2_sp_twiddle_512 && g_tw3.usable;
}

// One stage of span h (4 to 64; groups = 256 / h) on its own.
void fwd_stage(ComplexQ31 *buf, int32_t h, int32_t groups) {
    az_fft_fwd_unit0_armv5e(buf, h);
    az_fft_fwd_unit1_armv5e(buf + 2 * h, h);
    if (h == 4) {
        az_fft_fwd_groups4_armv5e(buf + 16, g_tw3.w[2], groups - 2);
    } else if (h == 8) {
        az_fft_fwd_groups8_armv5e(buf + 32, g_tw3.w[2], groups - 2);
    } else if (h == 16) {
        az_fft_fwd_groups16_armv5e(buf + 64, g_tw3.w[2], groups - 2);
    } else {
        for (int32_t g = 2; g < groups; ++g) az_fft_fwd_run_armv5e(buf + 2 * h * g, h, g_tw3.w[g]);
    }
}

void inv_stage(ComplexQ31 *buf, int32_t h, int32_t groups) {
    az_fft_inv_unit0_armv5e(buf, h);
    az_fft_inv_unit1_armv5e(buf + 2 * h, h);
    if (h == 4) {
        az_fft_inv_groups4_armv5e(buf + 16, g_tw3.w[2], groups - 2);
    } else if (h == 8) {
        az_fft_inv_groups8_armv5e(buf + 32, g_tw3.w[2], groups - 2);
    } else if (h == 16) {
        az_fft_inv_groups16_armv5e(buf + 64, g_tw3.w[2], groups - 2);
    } else {
        for (int32_t g = 2; g < groups; ++g) az_fft_inv_run_armv5e(buf + 2 * h * g, h, g_tw3.w[g]);
    }
}

// The paired spans 32 and 16, 8 and 4 load and store by LDRD/STRD, which
// ARMv5TE defines for 8-byte aligned addresses only.
bool aligned8(const ComplexQ31 *buf) { return (reinterpret_cast<uintptr_t>(buf) & 7u) == 0; }

}  // namespace

void fft_forward_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (!fast_case(n, twiddle)) {
        az_fft_radix2_dit_sp(buf, n, twiddle);
        return;
    }
    az_fft_fwd_first2_armv5e(buf);
    fwd_stage(buf, 64, 4);
    if (aligned8(buf)) {
        az_fft_fwd_pair16_armv5e(buf, g_tw3.fwd_last2[0], 8);
        az_fft_fwd_pair4_armv5e(buf, g_tw3.fwd_last2[0], 32);
    } else {
        for (int32_t h = 32, groups = 8; h >= 4; h /= 2, groups *= 2) fwd_stage(buf, h, groups);
    }
    az_fft_fwd_last2_armv5e(buf, g_tw3.fwd_last2[0], kBlocks);
}

void fft_inverse_armv5e(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (!fast_case(n, twiddle)) {
        az_ifft_radix2_dif_sp(buf, n, twiddle);
        return;
    }
    az_fft_inv_first2_armv5e(buf, g_tw3.inv_first2[0], kBlocks);
    if (aligned8(buf)) {
        az_fft_inv_pair4_armv5e(buf, g_tw3.inv_first2[0], 32);
        az_fft_inv_pair16_armv5e(buf, g_tw3.inv_first2[0], 8);
    } else {
        for (int32_t h = 4, groups = 64; h <= 32; h *= 2, groups /= 2) inv_stage(buf, h, groups);
    }
    inv_stage(buf, 64, 4);
    az_fft_inv_last2_armv5e(buf);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
