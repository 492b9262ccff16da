// headroom_armv5e.cpp - the headroom shifts of left and right and of one
// channel, and the output pass of stages 12 and 13, on ARMv5TE, each
// channel a run of eight-word LDM/STM turns (headroom_armv5e.S); equal to
// their portable forms for shifts 0..31.
#include "conditioning/conditioning.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" {
void az_shift_asr_armv5e(int32_t *x, int32_t n, int s);
void az_shift_lsl_armv5e(int32_t *x, int32_t n, int s);
void az_shift_lsl_asr_armv5e(int32_t *x, int32_t n, int a, int b);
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

void restore_to_output_armv5e(int32_t *left, int32_t *right, int32_t n) {
    az_shift_lsl_asr_armv5e(left, n, 3, 16);
    az_shift_lsl_asr_armv5e(right, n, 3, 16);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
