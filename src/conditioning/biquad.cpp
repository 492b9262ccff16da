// biquad.cpp - the 16-bit biquad section with fraction saving, and the
// process-wide filter memories.
#include "conditioning/conditioning.h"
#include "fixed_point.h"
#include "tovelin_audiozoom.h"

// Filter memories of the whole process: records 0, 7 and 14 hold the 100 Hz
// high-passes of left, right and centre. Zero at load; nothing resets them.
AzBiquadState iir32str[28];

// Writable block exported for callers; no operation of the library reads it.
int32_t iir32micCal[140];

namespace az {

// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + fb1 y[n-1] + fb2 y[n-2] on n >= 1
// samples in place. Each input word holds a 16-bit value; inputs enter with 6
// fraction bits (x << 6), so with Q30 coefficients the 64-bit accumulator is
// Q36 in sample units. The output is acc >> 36 (round toward minus infinity)
// saturated to 16 bits and sign-extended; the recursion keeps the unsaturated
// high word with 6 fraction bits ((acc >> 32) << 2). The accumulator's low
// word is added into the next sample unsigned: it is the part of the previous
// sum below the high word, so the truncation error is fed back (first-order
// noise shaping). Sums wrap at 64 bits; the 32-bit state words wrap likewise.
void biquad_sh2sh(int32_t *samples, int32_t n, const AzBiquadCoef &coef, AzBiquadState &state) {
    const AzBiquadCoef c = coef;
    int32_t x1 = state.x1, x2 = state.x2, y1 = state.y1, y2 = state.y2;
    int32_t residue = state.residue;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x0 = shl32(samples[i], 6);
        int64_t acc = lo32u(residue);
        acc = add64(acc, mul64(c.b0, x0));
        acc = add64(acc, mul64(c.b1, x1));
        acc = add64(acc, mul64(c.b2, x2));
        acc = add64(acc, mul64(c.fb1, y1));
        acc = add64(acc, mul64(c.fb2, y2));
        const int32_t hi = hi32(acc);
        const int32_t out = asr32(hi, 4);
        samples[i] = sat16(out);
        residue = lo32(acc);
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = shl32(hi, 2);
    }
    state.x1 = x1;
    state.x2 = x2;
    state.y1 = y1;
    state.y2 = y2;
    state.residue = residue;
}

void highpass3_portable(int32_t *const ch[3], int32_t n, const AzBiquadCoef *coef, AzBiquadState *const st[3]) {
    for (int c = 0; c < 3; ++c) biquad_sh2sh(ch[c], n, *coef, *st[c]);
}

}  // namespace az

extern "C" void Tavo_BQ_narrow_sh2sh(int32_t *samples, int32_t n, const AzBiquadCoef *coef,
                                     AzBiquadState *state) {
    az::biquad_sh2sh(samples, n, *coef, *state);
}
