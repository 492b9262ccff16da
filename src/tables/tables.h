// tables.h - internal interface of the constant tables: the per-rate table
// and the square-root table. The exported tables are declared in the public
// header.
#ifndef AZ_TABLES_TABLES_H
#define AZ_TABLES_TABLES_H

#include <cstdint>

#include "tables/sqrt_table.h"
#include "tovelin_audiozoom.h"

namespace az {

// Everything that varies with the sampling rate.
struct RateInfo {
    int32_t hz;                              // sampling rate, az_rate_hz of its code
    const AzBiquadCoef *hpf;                 // 100 Hz high-pass set
    int32_t band_count;                      // separation bands, 37 or 38
    const int32_t *AzTableSet::*band_edges;  // the instance table with their edges
    int32_t limiter_hold_frames;             // limiter peak hold, in frames
};

// The entry a rate code selects (every code outside 1..5 selects 48000 Hz).
const RateInfo &rate_of_code(int32_t code);

// The entry of a rate in Hz, or null for a rate no code selects.
const RateInfo *rate_of_hz(int32_t hz);

}  // namespace az

#endif  // AZ_TABLES_TABLES_H
