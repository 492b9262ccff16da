/* chain_icount.c - instruction count of the whole chain per 256-frame block,
 * through the shared library as a host loads it: 48 kHz stereo, zoom_max 4,
 * zoom 3, one Orvalis_AudioZoom_Exe call of 256 frames per block, on the
 * scene of icount_signal.h.
 *
 * After a warm-up of 24 blocks (latency, limiter and averages settled) each
 * of the next 32 blocks is one measured interval "block"; a first empty
 * interval "overhead" measures the markers' own cost. The digest of all
 * output samples shows that a run processed the samples exactly as every
 * other target and form does. Run under scripts/icount.sh. */
#include <stdint.h>
#include <stdio.h>

#include "icount_marks.h"
#include "icount_signal.h"
#include "tovelin_audiozoom.h"

enum { kFrames = 256, kWarmup = 24, kMeasured = 32 };

int main(void) {
    static int16_t in[2 * kFrames], out[2 * kFrames];
    AzScene scene = {12345u, 0u, 0u};
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    if (inst == NULL) return 1;
    inst->zoom_max = 4.0f;
    Orvalis_AudioZoom_SamplingRateConfig(inst, 0);
    Orvalis_AudioZoom_ZoomPosConfig(inst, 3.0f);

    az_icount_begin("overhead");
    az_icount_stop();
    uint32_t digest = 2166136261u;
    for (int b = 0; b < kWarmup + kMeasured; ++b) {
        az_scene_fill(&scene, in, kFrames);
        if (b >= kWarmup) az_icount_begin("block");
        Orvalis_AudioZoom_Exe(inst, in, out, 2 * kFrames);
        if (b >= kWarmup) az_icount_stop();
        for (int i = 0; i < 2 * kFrames; ++i) digest = (digest ^ (uint16_t)out[i]) * 16777619u;
    }
    fprintf(stderr, "digest %08x\n", (unsigned)digest);
    Orvalis_AudioZoom_DeInit(inst);
    return 0;
}
