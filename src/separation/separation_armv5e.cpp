// separation_armv5e.cpp - the direct/ambient separation on ARMv5TE: the
// frame loop of separation_frame.h with the normalising shift found by one
// CLZ (clz_norm_shift) and the 31-step restoring division on 32-bit words at
// three instructions per quotient bit. Both compute the portable functions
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

void separation_armv5e(AzCntrState *st, const AzTableSet *tables, int32_t) {
    separation_frame<norm_shift3_clz, norm_shift7_clz, div31_armv5e>(st, tables);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
