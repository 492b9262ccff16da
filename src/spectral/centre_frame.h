// centre_frame.h - the centre analysis/synthesis frame with its separation
// step as a parameter, so the frame can run with a stand-in separation.
#ifndef AZ_SPECTRAL_CENTRE_FRAME_H
#define AZ_SPECTRAL_CENTRE_FRAME_H

#include "tovelin_audiozoom.h"

namespace az {

// Builds bins 0..256 of st->cpxbuf_cntr from bins 0..256 of the left and
// right spectra (the third argument is the instance's cntr_scale).
using SeparationStep = void (*)(AzCntrState *st, const AzTableSet *tables, int32_t scale);

// One 256-sample block of the centre path: windows the current block of
// inst->buffers into the frame, transforms and splits it, lets separate
// build the centre spectrum, and writes the centre block of the previous
// input block to out[256]. The exported az_mkcntr_proc passes the
// direct/ambient separation.
void centre_frame(AudioZoomInstance *inst, int32_t *out, SeparationStep separate);

}  // namespace az

#endif  // AZ_SPECTRAL_CENTRE_FRAME_H
