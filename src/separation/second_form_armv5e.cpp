// second_form_armv5e.cpp - the 31-step division of the separation's second
// form on ARMv5TE, on 32-bit words, two quotient bits per turn (the
// portable form in second_form.cpp divides in 64 bits).
#if defined(AZ_ARMV5E_FAST_FORMS)

#include "separation/second_form.h"

namespace az {

// restoring_div31(num, den) for den > 0, or for num >= 0 with any den != 0:
// every step subtracts when num >= den (0x7FFFFFFF), none when num < 0 <
// den (0). Otherwise 0 <= r < den < 2^31, so 2r fits a 32-bit unsigned word
// and each step is a shift, a compare and a conditional subtract.
int32_t second_form_div31_armv5e(int64_t num, int32_t den) {
    if (num >= den) return INT32_MAX;
    if (num < 0) return 0;
    uint32_t r = static_cast<uint32_t>(num), q = 0;
    const uint32_t d = static_cast<uint32_t>(den);
    const auto step = [&r, &q, d] {
        r <<= 1;
        q <<= 1;
        if (r >= d) {
            r -= d;
            q |= 1u;
        }
    };
    step();
    for (int turn = 0; turn < 15; ++turn) {
        step();
        step();
    }
    return static_cast<int32_t>(q);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
