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
// working state of ctx (the exported calls pass process_context).
AudioZoomInstance *create_instance();
int32_t configure_rate(AudioZoomInstance *inst, int32_t code);
int32_t set_zoom(AudioZoomInstance *inst, float zoom);
int32_t process(AudioZoomInstance *inst, const WorkContext &ctx, const int16_t *src, int16_t *dst, int32_t count);
void release_instance(AudioZoomInstance *inst);

// The processing call's conversions of n interleaved 16-bit frames: in,
// left[i] = src[2i] << 16 and right[i] = src[2i + 1] << 16 (Q31 words of
// the host values); out, dst[2i] and dst[2i + 1] the low 16 bits of left[i]
// and right[i].
void from_host16(const int16_t *src, int32_t *left, int32_t *right, int32_t n);
void to_host16(const int32_t *left, const int32_t *right, int16_t *dst, int32_t n);

}  // namespace az

#endif  // AZ_API_API_H
