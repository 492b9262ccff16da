// mix_wasm.cpp - WebAssembly SIMD form of the zoom mix (mix_block), equal to
// it bit for bit: the same single-precision steps four samples at a time
// (conversion to float, v x ambient gain, c x centre gain, one addition; the
// engine rounds each, with subnormals), then i32x4.trunc_sat_f32x4_s, which
// is trunc_to_int32 exactly (toward zero, out-of-range values to the nearest
// limit, NaN to 0), and the 16-bit saturation of mix_sample.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include <wasm_simd128.h>

#include "engine/engine.h"
#include "kernels.h"

namespace az {

void mix_block_wasm(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                    float ambient_gain) {
    const v128_t ag = wasm_f32x4_splat(ambient_gain), cg = wasm_f32x4_splat(centre_gain);
    const v128_t lo = wasm_i32x4_splat(-32768), hi = wasm_i32x4_splat(32767);
    auto mix4 = [&](int32_t *v, v128_t q) {
        const v128_t p = wasm_f32x4_mul(wasm_f32x4_convert_i32x4(wasm_v128_load(v)), ag);
        const v128_t t = wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_add(p, q));
        wasm_v128_store(v, wasm_i32x4_min(wasm_i32x4_max(t, lo), hi));
    };
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const v128_t q = wasm_f32x4_mul(wasm_f32x4_convert_i32x4(wasm_v128_load(cntr + i)), cg);
        mix4(left + i, q);
        mix4(right + i, q);
    }
    for (; i < n; ++i) {
        left[i] = mix_sample(left[i], cntr[i], ambient_gain, centre_gain);
        right[i] = mix_sample(right[i], cntr[i], ambient_gain, centre_gain);
    }
}

// These steps hold for words of any range, with no check of the block:
// the mix of bounded inputs is the same form.
void mix_block16_wasm(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
                      float ambient_gain) {
    mix_block_wasm(left, right, cntr, n, centre_gain, ambient_gain);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
