/* A program built against the installed library only: its header from the
   prefix's include directory, the library from its lib directory. It zooms
   a short stereo tone and checks what any host would see: creation starts
   in pass-through, the processed stream begins with 512 zero frames and
   carries signal after the 768-frame latency. */
#include <stdio.h>

#include "tovelin_audiozoom.h"

#define FRAMES 2048

int main(void) {
    static int16_t in[2 * FRAMES], out[2 * FRAMES];
    int i, nonzero = 0;
    for (i = 0; i < FRAMES; ++i) {
        /* a triangle wave common to both channels */
        const int16_t s = (int16_t)(((i % 64) < 32 ? (i % 64) : 64 - (i % 64)) * 400 - 6400);
        in[2 * i] = s;
        in[2 * i + 1] = s;
    }
    if (obx_az_check_version() != AZ_VERSION) return 1;
    if (Tovelin_AudioZoom_wrapper_Init(0, 4.0f) != AZ_ZOOM_BELOW_ONE) return 2;
    if (Tovelin_AudioZoom_wrapper_SetPar(2.0f) != AZ_OK) return 3;
    if (Tovelin_AudioZoom_wrapper_Exe(out, in, 2 * FRAMES) != AZ_OK) return 4;
    Tovelin_AudioZoom_wrapper_DeInit();
    for (i = 0; i < 2 * 512; ++i)
        if (out[i] != 0) return 5;
    for (i = 2 * AZ_LATENCY_FRAMES; i < 2 * FRAMES; ++i) nonzero += out[i] != 0;
    if (nonzero < FRAMES) return 6;
    printf("zoomed %d frames\n", FRAMES);
    return 0;
}
