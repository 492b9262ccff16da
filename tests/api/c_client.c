/* A C host of the library: the public header compiles as C11 and the host
   calls link from C. */
#include "tovelin_audiozoom.h"

int c_client_round_trip(void) {
    int16_t in[8] = {1, -2, 3, -4, 5, -6, 7, -8};
    int16_t out[8] = {0};
    int i;
    if (Tovelin_AudioZoom_wrapper_Init(0, 4.0f) != AZ_ZOOM_BELOW_ONE) return 1;
    if (Tovelin_AudioZoom_wrapper_Exe(out, in, 8) != AZ_OK) return 2;
    Tovelin_AudioZoom_wrapper_DeInit();
    for (i = 0; i < 8; ++i)
        if (out[i] != in[i]) return 3;
    return obx_az_check_version() == AZ_VERSION ? 0 : 4;
}
