// headroom_armv5e.cpp - the headroom shifts of left and right and of one
// channel on ARMv5TE, each channel a run of eight-word LDM/STM turns
// (headroom_armv5e.S); equal to shift_right_pair, shift_left_pair and
// shift_left for shifts 0..31.
#include "conditioning/conditioning.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" {
void az_shift_asr_armv5e(int32_t *x, int32_t n, int s);
void az_shift_lsl_armv5e(int32_t *x, int32_t n, int s);
}

namespace az {

// The two channels are independent, so one after the other equals the
// portable sample-by-sample order.
void shift_right_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift) {
    az_shift_asr_armv5e(left, len, shift);
    az_shift_asr_armv5e(right, len, shift);
}

void shift_left_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift) {
    az_shift_lsl_armv5e(left, len, shift);
    az_shift_lsl_armv5e(right, len, shift);
}

void shift_left_armv5e(int32_t *x, int32_t len, int shift) { az_shift_lsl_armv5e(x, len, shift); }

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
