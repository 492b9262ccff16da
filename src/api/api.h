// api.h - internal interface of the host layers: the instance layer's
// operations, which the wrapper layer calls on its one instance.
#ifndef AZ_API_API_H
#define AZ_API_API_H

#include <cstdint>

#include "engine/engine.h"
#include "tovelin_audiozoom.h"

namespace az {

// Orvalis_AudioZoom_Init, _SamplingRateConfig, _ZoomPosConfig, _Exe and
// _DeInit, with the same arguments and results; process runs on the
// working state of ctx (the exported calls pass process_context), which
// comes last so that _Exe passes its own arguments on in their registers.
AudioZoomInstance *create_instance();
int32_t configure_rate(AudioZoomInstance *inst, int32_t code);
int32_t set_zoom(AudioZoomInstance *inst, float zoom);
int32_t process(AudioZoomInstance *inst, const int16_t *src, int16_t *dst, int32_t count, const WorkContext &ctx);
void release_instance(AudioZoomInstance *inst);

}  // namespace az

#endif  // AZ_API_API_H
