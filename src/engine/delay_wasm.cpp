// delay_wasm.cpp - WebAssembly SIMD form of stages 5 to 7 in one pass
// (delay_subtract_to16), equal to it bit for bit: the delay rings exchanged
// with the block, the centre subtracted (wrapping) and every word >> 16
// (arithmetic), four samples per turn in runs up to the rings' end; a run's
// last samples go through the portable loop.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include <algorithm>

#include "engine/engine.h"
#include "kernels.h"

namespace az {

int32_t delay_subtract_to16_wasm(int32_t *left, int32_t *right, int32_t *cntr, const int32_t *centre,
                                 int32_t *ring_l, int32_t *ring_r, int32_t idx, int32_t n) {
    for (int32_t i = 0; i < n;) {
        const int32_t run = std::min(n - i, 256 - idx);
        int32_t k = 0;
        for (; k + 4 <= run; k += 4) {
            const v128_t c = wasm_v128_load(centre + i + k);
            const v128_t dl = wasm_v128_load(ring_l + idx + k), dr = wasm_v128_load(ring_r + idx + k);
            wasm_v128_store(ring_l + idx + k, wasm_v128_load(left + i + k));
            wasm_v128_store(ring_r + idx + k, wasm_v128_load(right + i + k));
            wasm_v128_store(left + i + k, wasm_i32x4_shr(wasm_i32x4_sub(dl, c), 16));
            wasm_v128_store(right + i + k, wasm_i32x4_shr(wasm_i32x4_sub(dr, c), 16));
            wasm_v128_store(cntr + i + k, wasm_i32x4_shr(c, 16));
        }
        idx = delay_subtract_to16_portable(left + i + k, right + i + k, cntr + i + k, centre + i + k, ring_l, ring_r,
                                  (idx + k) & 255, run - k);
        i += run;
    }
    return idx;
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
