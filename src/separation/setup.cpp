// PLACEHOLDER (to be replaced by the separation set-up).
#include "tovelin_audiozoom.h"

extern "C" {
void az_Table_init(AudioZoomInstance *) {}
}
