// separation_armv5e.cpp - the direct/ambient separation on ARMv5TE: the
// band loop of separation_frame.h with the band sums and the centre bins in
// assembly (separation_armv5e.S), the normalising shift found by one CLZ
// (clz_norm_shift) and the 31-step restoring division on 32-bit words at
// three instructions per quotient bit. Each computes the portable function
// exactly (the tests compare them on extreme words).
#include "separation/separation_frame.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

namespace az {

// restoring_div31(num, den) for den > 0: 0x7FFFFFFF for num >= den, 0 for a
// negative num; otherwise 0 <= r < den < 2^31, so 2r fits an unsigned word
// and each step is t = 2r - d with the carry as the quotient bit, 2r kept
// when it borrows. The remainder alternates between two registers.
int32_t div31_armv5e(int32_t num, int32_t den) {
    if (num >= den) return INT32_MAX;
    if (num < 0) return 0;
    uint32_t r = static_cast<uint32_t>(num), t, q = 0;
    __asm__(
        ".rept 15\n\t"
        "rsbs %[t], %[d], %[r], lsl #1\n\t"
        "movcc %[t], %[r], lsl #1\n\t"
        "adc %[q], %[q], %[q]\n\t"
        "rsbs %[r], %[d], %[t], lsl #1\n\t"
        "movcc %[r], %[t], lsl #1\n\t"
        "adc %[q], %[q], %[q]\n\t"
        ".endr\n\t"
        "rsbs %[t], %[d], %[r], lsl #1\n\t"
        "movcc %[t], %[r], lsl #1\n\t"
        "adc %[q], %[q], %[q]"
        : [r] "+&r"(r), [t] "=&r"(t), [q] "+&r"(q)
        : [d] "r"(static_cast<uint32_t>(den))
        : "cc");
    return static_cast<int32_t>(q);
}

// separation_frame with the band's bins read twice by the assembly loops:
// first their sums, then, with the band's gain, the centre bins.
void separation_armv5e(AzCntrState *st, const AzTableSet *tables, int32_t) {
    ComplexQ31 *out = st->cpxbuf_cntr;
    for (int32_t b = 0; b < st->band_count; ++b) {
        const int32_t lo = st->band_edges[b], n = st->band_edges[b + 1] - lo;
        int32_t sums[4];
        az_sep_band_sums_armv5e(st->cpxbuf_left + lo, st->cpxbuf_right + lo, n, sums);
        const BandStats cur = stats_of_sums({sums[0], sums[1]}, {sums[2], sums[3]});
        const int32_t g = band_gain_of<norm_shift3_clz, norm_shift7_clz, div31_armv5e>(st, tables, b, cur);
        az_sep_centre_bins_armv5e(out, st->cpxbuf_left + lo, st->cpxbuf_right + lo, n, g, st->out_scale);
        if (n > 0) out += n;
    }
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
