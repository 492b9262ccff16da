// table_set.cpp - the constant-table pointers of an instance.
#include "tables/tables.h"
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

}  // extern "C"
