// wrapper.cpp - wrapper layer: one process-wide instance in a slot.
#include "tovelin_audiozoom.h"

namespace {

// The wrapper's instance; null at load and after release.
AudioZoomInstance *wrapper_instance = nullptr;

}  // namespace

extern "C" {

int32_t Tovelin_AudioZoom_wrapper_Init(int32_t code, float zoom_max) {
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    if (inst == nullptr) return AZ_ERR_NO_MEMORY;  // slot left as it was
    // A second Init while an instance is live replaces it without a leak.
    Orvalis_AudioZoom_DeInit(wrapper_instance);
    inst->zoom_max = zoom_max;
    wrapper_instance = inst;
    (void)Orvalis_AudioZoom_SamplingRateConfig(inst, code);
    return Orvalis_AudioZoom_ZoomPosConfig(inst, -1.0f);
}

int32_t Tovelin_AudioZoom_wrapper_SetPar(float zoom) {
    return Orvalis_AudioZoom_ZoomPosConfig(wrapper_instance, zoom);
}

int32_t Tovelin_AudioZoom_wrapper_Exe(int16_t *dst, const int16_t *src, int32_t count) {
    return Orvalis_AudioZoom_Exe(wrapper_instance, src, dst, count);
}

void Tovelin_AudioZoom_wrapper_DeInit(void) {
    Orvalis_AudioZoom_DeInit(wrapper_instance);
    wrapper_instance = nullptr;
}

}  // extern "C"
