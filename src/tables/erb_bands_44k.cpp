// erb_bands_44k.cpp - az_sfERB44k: the band edges of az_sfERB48k, kept as a table of their own.
// Rule: identical to az_sfERB48k entry by entry (44100 Hz uses az_sfERB48k; nothing selects this table).
#include "tovelin_audiozoom.h"

const int32_t az_sfERB44k[39] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  13,  14,  16,  18,  21,  23,  26,  29,
    33, 37, 41, 46, 52, 58, 65, 72, 81,  90,  101, 113, 126, 140, 156, 174, 194, 217, 257,
};
