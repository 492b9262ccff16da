// rate_table.cpp - the one table of what varies with the sampling rate,
// indexed by rate code; the code-to-rate rule itself is az_rate_hz of the
// public header.
#include "tables/tables.h"

namespace az {

namespace {

constexpr RateInfo kRates[6] = {
    {az_rate_hz(0), &fCoeff_HPF_48k, 38, &AzTableSet::erb48k_tab, 17},
    {az_rate_hz(1), &fCoeff_HPF_44k, 38, &AzTableSet::erb48k_tab, 17},
    {az_rate_hz(2), &fCoeff_HPF_32k, 37, &AzTableSet::erb32k_tab, 12},
    {az_rate_hz(3), &fCoeff_HPF_24k, 37, &AzTableSet::erb32k_tab, 9},
    {az_rate_hz(4), &fCoeff_HPF_22k, 37, &AzTableSet::erb32k_tab, 9},
    {az_rate_hz(5), &fCoeff_HPF_16k, 37, &AzTableSet::erb32k_tab, 7},
};

}  // namespace

const RateInfo &rate_of_code(int32_t code) {
    const uint32_t index = static_cast<uint32_t>(code);
    return kRates[index <= 5u ? index : 0u];
}

const RateInfo *rate_of_hz(int32_t hz) {
    const int32_t code = az_rate_code(hz);
    return code < 0 ? nullptr : &kRates[code];
}

}  // namespace az
