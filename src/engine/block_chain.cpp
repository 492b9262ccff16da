// block_chain.cpp - the per-block chain: every stage of one 256-sample block
// in order, on explicit buffers. Each hot stage calls its selected form
// (fast_forms.h); the exported adapters of stages 1 to 6 are
// stage_adapters.cpp.
//
// x is a sample of the host's 16-bit range; every stage works in place.
//
//   stage                      left, right in -> out          centre
//   1 headroom                 x * 65536 -> x * 8192
//   2 centre analysis          x * 8192 -> frame x w / 2^37,   (reads left, right)
//                              left and right spectra
//   3 separation               spectra -> centre spectrum
//   4 centre synthesis         centre spectrum ->              centre block, x * 8192,
//                                                              of the block before
//   5 delay                    x * 8192, 256 samples older
//   6 centre subtraction       ambience, x * 8192              cntr = centre block
//   7 to 16-bit units          x * 8192 -> x / 8               x * 8192 -> x / 8
//   8 100 Hz high-pass         x / 8, saturated to 16 bits     the same
//   9 mix                      ambience a + centre c -> x / 8, saturated to 16 bits
//  10 back to 32-bit words     x / 8 -> x * 8192
//  11 limiter                  x * 8192, |v| <= 0x0FFFFFFF, 256 samples older
//  12 headroom compensation    x * 8192 -> x * 65536           x / 8 -> x (16-bit units)
//  13 to output units          x * 65536 -> x
//
// With zoom_active 0 stages 1 to 6 are skipped: the block and the centre
// buffer go on to stage 7 as they are. Stages 5 to 7, and 12 with 13 for
// left and right, run as one pass each. The high-pass saturates every word
// of the three channels to 16 bits, so stage 9 calls the mix for bounded
// inputs (mix_block16). The centre block and the high-pass sections are
// the context's; everything else the chain keeps is in the instance record.
#include "conditioning/conditioning.h"
#include "engine/engine.h"
#include "fast_forms.h"
#include "fixed_point.h"
#include "spectral/spectral.h"
#include "tovelin_audiozoom.h"

namespace az {

void block_chain(AudioZoomInstance *inst, const WorkContext &ctx, int32_t *left, int32_t *right, int32_t *cntr,
                 float centre_gain, float ambient_gain) {
    constexpr int32_t N = kBlock;
    AzCntrState &st = inst->cntr;
    const AzTableSet &tab = inst->tables;
    const AzFastForms &fast = az_fast_forms();  // the hot kernels' selected forms

    if (inst->zoom_active != 0) {
        fast.shift_right_pair(left, right, N, 3);                             // 1
        centre_analysis(st, tab, left, right);                                // 2
        st.out_scale = inst->cntr_scale;                                      // 3
        fast.separation(&st, &tab);
        centre_synthesis(st, tab, left, right, ctx.cntr_block);               // 4
        inst->delay_idx = fast.delay_subtract_to16(left, right, cntr, ctx.cntr_block, // 5, 6, 7
                                                   inst->delay_left, inst->delay_right, inst->delay_idx, N);
    } else {
        fast.shift_right_pair(left, right, N, 16);                            // 7
        fast.shift_right(cntr, N, 16);
    }
    int32_t *const channels[3] = {left, right, cntr};                        // 8
    fast.highpass3(channels, N, inst->hpf_coef, ctx.highpass);
    fast.mix_block16(left, right, cntr, N, centre_gain, ambient_gain);        // 9
    fast.shift_left_pair(left, right, N, 16);                                 // 10
    fast.limiter(st, tab.hann_tab, left, right, N, 0);                        // 11
    fast.restore_to_output(left, right, N);                                   // 12, 13
    fast.shift_left(cntr, N, 3);
}

}  // namespace az
