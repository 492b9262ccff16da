// erb_bands_48k.cpp - az_sfERB48k: 38 ERB-like bands of the 512-point spectrum (44100 and 48000 Hz).
// Rule: band b covers bins edge[b] <= k < edge[b+1]; eleven single bins, then widths rising to a last band of 40 bins.
#include "tovelin_audiozoom.h"

const int32_t az_sfERB48k[39] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  13,  14,  16,  18,  21,  23,  26,  29,
    33, 37, 41, 46, 52, 58, 65, 72, 81,  90,  101, 113, 126, 140, 156, 174, 194, 217, 257,
};
