// shift16.cpp - exported 16-bit shift utilities for hosts.
#include "fixed_point.h"
#include "tovelin_audiozoom.h"

extern "C" {

// Q31 words to 16-bit values: dst[i] = src[i] >> 16 (arithmetic).
void Orvalis_sh16bitright(int32_t *dst, const int32_t *src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = az::asr32(src[i], 16);
}

// 16-bit values to Q31 words: dst[i] = src[i] << 16, upper bits lost.
void Orvalis_sh16bitleft(int32_t *dst, const int32_t *src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) dst[i] = az::shl32(src[i], 16);
}

}  // extern "C"
