// headroom_armv5e.cpp - the headroom shifts of left and right and of one
// channel, and the output pass of stages 12 and 13, on ARMv5TE, each
// channel a run of eight-word LDM/STM turns (headroom_armv5e.S), the
// chain's own counts by immediate shifts; equal to their portable forms for
// shifts 0..31.
#include "conditioning/conditioning.h"
#include "kernels.h"

#if defined(AZ_ARMV5E_FAST_FORMS)

extern "C" {
void az_shift_asr_armv5e(int32_t *x, int32_t n, int s);
void az_shift_lsl_armv5e(int32_t *x, int32_t n, int s);
void az_shift_asr3_armv5e(int32_t *x, int32_t n);
void az_shift_lsl3_armv5e(int32_t *x, int32_t n);
void az_shift_lsl16_armv5e(int32_t *x, int32_t n);
void az_shift_out_armv5e(int32_t *x, int32_t n);
}

namespace az {

namespace {

// One channel >> shift, the chain's headroom count by its immediate form.
void shift_right_run(int32_t *x, int32_t len, int shift) {
    if (shift == 3) {
        az_shift_asr3_armv5e(x, len);
    } else {
        az_shift_asr_armv5e(x, len, shift);
    }
}

// One channel << shift, the chain's counts 3 and 16 by their immediate forms.
void shift_left_run(int32_t *x, int32_t len, int shift) {
    if (shift == 16) {
        az_shift_lsl16_armv5e(x, len);
    } else if (shift == 3) {
        az_shift_lsl3_armv5e(x, len);
    } else {
        az_shift_lsl_armv5e(x, len, shift);
    }
}

}  // namespace

// The two channels are independent, so one after the other equals the
// portable sample-by-sample order.
void shift_right_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift) {
    shift_right_run(left, len, shift);
    shift_right_run(right, len, shift);
}

void shift_left_pair_armv5e(int32_t *left, int32_t *right, int32_t len, int shift) {
    shift_left_run(left, len, shift);
    shift_left_run(right, len, shift);
}

void shift_left_armv5e(int32_t *x, int32_t len, int shift) { shift_left_run(x, len, shift); }

void restore_to_output_armv5e(int32_t *left, int32_t *right, int32_t n) {
    az_shift_out_armv5e(left, n);
    az_shift_out_armv5e(right, n);
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
