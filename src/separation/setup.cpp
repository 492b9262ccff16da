// setup.cpp - constant-table pointers of an instance and the separation's
// per-rate set-up.
#include "tables/sqrt_table.h"
#include "tovelin_audiozoom.h"

extern "C" {

// The same seven tables at every rate.
void az_Table_init(AudioZoomInstance *inst) {
    AzTableSet *t = &inst->tables;
    t->twiddle_tab = az_fft_radix2_sp_twiddle_512;
    t->bitrev_tab = az_bit_rev_table;
    t->erb32k_tab = az_sfERB32k;
    t->erb48k_tab = az_sfERB48k;
    t->sin_tab = az_sinTab;
    t->hann_tab = az_hann_LIMIT;
    t->sqrt_tab = az_sqrtTab;
}

// 37 bands for the rates up to 32000 Hz, 38 for 44100, 48000 and any rate
// not in that list; clears all 38 entries of the four averages.
void az_direct_ambient_seperation_init(int32_t rate, int32_t *band_count,
                                       const int32_t **band_edges, AzCntrState *st,
                                       const AzTableSet *tables) {
    if (rate == 16000 || rate == 22050 || rate == 24000 || rate == 32000) {
        *band_count = 37;
        *band_edges = tables->erb32k_tab;
    } else {
        *band_count = 38;
        *band_edges = tables->erb48k_tab;
    }
    for (int64_t &a : st->avg_pow_left) a = 0;
    for (int64_t &a : st->avg_pow_right) a = 0;
    for (int64_t &a : st->avg_cross_re) a = 0;
    for (int64_t &a : st->avg_cross_im) a = 0;
}

}  // extern "C"
