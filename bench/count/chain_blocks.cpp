// chain_blocks - runs the whole chain on a fixed number of 256-frame calls at
// 48 kHz, zoom 2.5 of 4, for instruction counting under callgrind:
//   valgrind --tool=callgrind --toggle-collect=Orvalis_AudioZoom_Exe
//            az_chain_blocks [blocks]
// The count per call is the collected total divided by the number of calls.
// It prints a digest of the output so a run with AZ_PORTABLE=1 can be seen
// to give the same samples.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tovelin_audiozoom.h"

int main(int argc, char **argv) {
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 200;
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    inst->zoom_max = 4.0f;
    Orvalis_AudioZoom_SamplingRateConfig(inst, 0);
    Orvalis_AudioZoom_ZoomPosConfig(inst, 2.5f);

    std::vector<int16_t> in(2 * 256), out(in.size());
    uint32_t s = 12345;
    uint64_t digest = 1469598103934665603ull;
    for (int b = 0; b < blocks; ++b) {
        for (auto &v : in) {
            s = s * 1664525u + 1013904223u;
            v = static_cast<int16_t>((static_cast<int32_t>(s >> 16) - 32768) / 4);
        }
        Orvalis_AudioZoom_Exe(inst, in.data(), out.data(), static_cast<int32_t>(in.size()));
        for (int16_t v : out) digest = (digest ^ static_cast<uint16_t>(v)) * 1099511628211ull;
    }
    std::printf("%d calls of 256 frames, output digest %016llx\n", blocks,
                static_cast<unsigned long long>(digest));
    Orvalis_AudioZoom_DeInit(inst);
    return 0;
}
