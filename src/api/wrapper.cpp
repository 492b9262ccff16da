// wrapper.cpp - wrapper layer: one process-wide instance in a slot.
#include "api/api.h"
#include "tovelin_audiozoom.h"

namespace {

// The wrapper's instance; null at load and after release.
AudioZoomInstance *wrapper_instance = nullptr;

}  // namespace

extern "C" {

int32_t Tovelin_AudioZoom_wrapper_Init(int32_t code, float zoom_max) {
    AudioZoomInstance *inst = az::create_instance();
    if (inst == nullptr) return AZ_ERR_NO_MEMORY;  // slot left as it was
    // A second Init while an instance is live replaces it without a leak.
    az::release_instance(wrapper_instance);
    inst->zoom_max = zoom_max;
    wrapper_instance = inst;
    (void)az::configure_rate(inst, code);
    return az::set_zoom(inst, -1.0f);
}

int32_t Tovelin_AudioZoom_wrapper_SetPar(float zoom) {
    return az::set_zoom(wrapper_instance, zoom);
}

int32_t Tovelin_AudioZoom_wrapper_Exe(int16_t *dst, const int16_t *src, int32_t count) {
    return az::process(wrapper_instance, src, dst, count, az::process_context);
}

void Tovelin_AudioZoom_wrapper_DeInit(void) {
    az::release_instance(wrapper_instance);
    wrapper_instance = nullptr;
}

}  // extern "C"
