// Separation set-up: table pointers, band choice by rate, clearing of the
// averages at a repeated configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "tables/sqrt_table.h"
#include "tovelin_audiozoom.h"

namespace {

// Arrays are compared by address, so a table set holding equal copies of the data would fail here.
TEST(TableInit, StoresTheSevenTables) {
    auto inst = std::make_unique<AudioZoomInstance>();
    az_Table_init(inst.get());
    const AzTableSet &t = inst->tables;
    EXPECT_EQ(t.twiddle_tab, az_fft_radix2_sp_twiddle_512);
    EXPECT_EQ(t.bitrev_tab, az_bit_rev_table);
    EXPECT_EQ(t.erb32k_tab, az_sfERB32k);
    EXPECT_EQ(t.erb48k_tab, az_sfERB48k);
    EXPECT_EQ(t.sin_tab, az_sinTab);
    EXPECT_EQ(t.hann_tab, az_hann_LIMIT);
    EXPECT_EQ(t.sqrt_tab, az_sqrtTab);
}

struct RateCase {
    int32_t rate, bands;
    // Compared as a pointer: the record must refer to the shared edge table itself.
    const int32_t *edges;
};

// The four rates up to 32000 Hz take 37 bands; every other rate, one of the
// six or not, 38.
const RateCase kRateCases[] = {
    {16000, 37, az_sfERB32k}, {22050, 37, az_sfERB32k}, {24000, 37, az_sfERB32k}, {32000, 37, az_sfERB32k},
    {44100, 38, az_sfERB48k}, {48000, 38, az_sfERB48k}, {8000, 38, az_sfERB48k},  {0, 38, az_sfERB48k},
    {32001, 38, az_sfERB48k},
};

// One instance runs through all the rates, so each row after the first also checks a repeated
// set-up, such as 37 to 38 bands between 32000 and 44100.
TEST(SeparationInit, BandsByRateAndClearedAverages) {
    auto inst = std::make_unique<AudioZoomInstance>();
    az_Table_init(inst.get());
    AzCntrState &st = inst->cntr;
    for (const RateCase &c : kRateCases) {
        // With -1 every bit is set, so an average left even partly uncleared shows up below.
        for (int b = 0; b < AZ_MAX_BANDS; ++b) st.avg_pow_left[b] = st.avg_pow_right[b] = st.avg_cross_re[b] = st.avg_cross_im[b] = -1;
        // Marker outside the averages: this set-up must leave the overlap history alone.
        st.overlab_hist[0] = 77;
        az_direct_ambient_seperation_init(c.rate, &st.band_count, &st.band_edges, &st, &inst->tables);
        EXPECT_EQ(st.band_count, c.bands) << c.rate;
        EXPECT_EQ(st.band_edges, c.edges) << c.rate;
        // Runs to AZ_MAX_BANDS rather than band_count, so entries beyond a 37-band layout must be
        // cleared too.
        for (int b = 0; b < AZ_MAX_BANDS; ++b) {
            ASSERT_EQ(st.avg_pow_left[b] | st.avg_pow_right[b] | st.avg_cross_re[b] | st.avg_cross_im[b], 0) << c.rate << " " << b;
        }
        EXPECT_EQ(st.overlab_hist[0], 77);
    }
}

}  // namespace
