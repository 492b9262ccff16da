/* A C host of the library: the public headers compile as C11 and the host
   calls link from C. */
#include <stddef.h>

#include "tovelin_audiozoom.h"
#include "tovelin_audiozoom_multi.h"

/* An instance with its own working state passes audio through at zoom 1. */
static int c_client_own_instance(void) {
    int16_t in[8] = {9, -8, 7, -6, 5, -4, 3, -2};
    int16_t out[8] = {0};
    int i, status;
    TovelinAudioZoom *az = tovelin_audiozoom_create();
    if (az == NULL) return 5;
    tovelin_audiozoom_record(az)->zoom_max = 4.0f;
    status = tovelin_audiozoom_rate_config(az, 0) == AZ_OK && tovelin_audiozoom_zoom_config(az, 1.0f) == AZ_OK &&
             tovelin_audiozoom_exe(az, in, out, 8) == AZ_OK ? 0 : 6;
    tovelin_audiozoom_destroy(az);
    for (i = 0; i < 8 && status == 0; ++i)
        if (out[i] != in[i]) status = 7;
    return status;
}

int c_client_round_trip(void) {
    int16_t in[8] = {1, -2, 3, -4, 5, -6, 7, -8};
    int16_t out[8] = {0};
    int i;
    if (Tovelin_AudioZoom_wrapper_Init(0, 4.0f) != AZ_ZOOM_BELOW_ONE) return 1;
    if (Tovelin_AudioZoom_wrapper_Exe(out, in, 8) != AZ_OK) return 2;
    Tovelin_AudioZoom_wrapper_DeInit();
    for (i = 0; i < 8; ++i)
        if (out[i] != in[i]) return 3;
    if (obx_az_check_version() != AZ_VERSION) return 4;
    return c_client_own_instance();
}
