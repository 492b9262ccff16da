// PLACEHOLDER (to be replaced by the centre analysis/synthesis frame).
#include <cstring>

#include "tovelin_audiozoom.h"

extern "C" {
void az_overlabadd_init(AzCntrState *st) { std::memset(st->overlab_hist, 0, sizeof(st->overlab_hist)); }
void az_mkcntr_init(AudioZoomInstance *inst) { az_overlabadd_init(&inst->cntr); }
void az_depth_init(AudioZoomInstance *inst) { az_mkcntr_init(inst); }
void az_mkcntr_proc(AudioZoomInstance *, int32_t *out) { std::memset(out, 0, 256 * sizeof(int32_t)); }
}
