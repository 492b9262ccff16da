// multi_instance.cpp - instances that own their working state
// (tovelin_audiozoom_multi.h): the instance layer's operations run on the
// instance's own context instead of the process-wide one.
#include <cstring>

#include "api/alloc.h"
#include "api/api.h"
#include "engine/engine.h"
#include "tovelin_audiozoom.h"
#include "tovelin_audiozoom_multi.h"

// The instance record and the state the exported calls keep process-wide,
// one copy per instance; ctx points into it.
struct TovelinAudioZoom {
    AudioZoomInstance *inst;
    az::WorkContext ctx;
    AzBiquadState highpass[TOVELIN_AUDIOZOOM_HIGHPASS_SECTIONS];  // left, right, centre
    int32_t block_left[az::kBlockBufWords];
    int32_t block_right[az::kBlockBufWords];
    int32_t block_cntr[az::kBlockBufWords];
    int32_t cntr_block[az::kBlock];
};

extern "C" {

TovelinAudioZoom *tovelin_audiozoom_create(void) {
    auto *az = static_cast<TovelinAudioZoom *>(az::alloc_bytes(sizeof(TovelinAudioZoom)));
    if (az == nullptr) return nullptr;
    std::memset(az, 0, sizeof(*az));
    az->inst = az::create_instance();
    if (az->inst == nullptr) {
        az::free_bytes(az);
        return nullptr;
    }
    az->ctx = {az->block_left, az->block_right, az->block_cntr, az->cntr_block,
               {&az->highpass[0], &az->highpass[1], &az->highpass[2]}};
    return az;
}

void tovelin_audiozoom_destroy(TovelinAudioZoom *az) {
    if (az == nullptr) return;
    az::release_instance(az->inst);
    az::free_bytes(az);
}

AudioZoomInstance *tovelin_audiozoom_record(TovelinAudioZoom *az) { return az == nullptr ? nullptr : az->inst; }

AzBiquadState *tovelin_audiozoom_highpass(TovelinAudioZoom *az) { return az == nullptr ? nullptr : az->highpass; }

int32_t tovelin_audiozoom_rate_config(TovelinAudioZoom *az, int32_t code) {
    return az::configure_rate(tovelin_audiozoom_record(az), code);
}

int32_t tovelin_audiozoom_zoom_config(TovelinAudioZoom *az, float zoom) {
    return az::set_zoom(tovelin_audiozoom_record(az), zoom);
}

int32_t tovelin_audiozoom_exe(TovelinAudioZoom *az, const int16_t *src, int16_t *dst, int32_t count) {
    if (az == nullptr) return AZ_ERR_NO_INSTANCE;
    return az::process(az->inst, src, dst, count, az->ctx);
}

}  // extern "C"
