// erb_bands_32k.cpp - az_sfERB32k: 37 ERB-like bands of the 512-point spectrum (16000 to 32000 Hz).
// Rule: band b covers bins edge[b] <= k < edge[b+1]; widths rise from single bins to a last band of 17 bins.
#include "tovelin_audiozoom.h"

const int32_t az_sfERB32k[38] = {
    0,  1,  2,  3,  4,  5,  6,  8,  9,   10,  12,  13,  15,  17,  20,  22,  25,  28,  32,
    36, 40, 45, 51, 57, 64, 71, 80, 89,  100, 111, 124, 139, 155, 173, 193, 215, 240, 257,
};
