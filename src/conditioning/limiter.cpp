// PLACEHOLDER (to be replaced by the look-ahead limiter).
#include "tovelin_audiozoom.h"

extern "C" {
void az_limiter_init(AudioZoomInstance *) {}
void tq_limiter_proc(AudioZoomInstance *, int32_t *, int32_t *, int32_t) {}
}
