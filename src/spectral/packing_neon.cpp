// packing_neon.cpp - NEON form of the two-channel split az_doubleDFT, equal to
// it bit for bit: four mirror pairs per turn, real and imaginary parts apart
// (LD2/ST2), the upper bins reversed in registers (one TBL per vector) so bin
// k and bin 512 - k share a lane.
#if defined(AZ_NEON_FAST_FORMS)

#include "neon_armv7.h"

#include "fixed_point.h"
#include "spectral/lanes_neon.h"
#include "spectral/packing.h"
#include "tovelin_audiozoom.h"
#include "kernels.h"

namespace az {

namespace {

// half32 of every lane: (v + (v >>> 31)) >> 1, v / 2 truncated toward zero;
// the sum wraps.
inline int32x4_t half(int32x4_t v) {
    const uint32x4_t u = vreinterpretq_u32_s32(v);
    return vshrq_n_s32(vreinterpretq_s32_u32(vsraq_n_u32(u, u, 31)), 1);
}

// Four words of one part in reverse order, reversed back into bin order.
inline void store_reversed(ComplexQ31 *p, int32x4_t re, int32x4_t im, uint8x16_t order) {
    vst2q_s32(&p->re, (int32x4x2_t{{reverse_words(re, order), reverse_words(im, order)}}));
}

}  // namespace

// The arithmetic of split_spectrum<half32>: p = half(ar + br), q = half(ai -
// bi), r = half(ai + bi), s = half(br - ar); Z[k] = (p, q), Z[512-k] = (p, -q),
// Y[k] = (r, s), Y[512-k] = (r, -s).
void split_neon(ComplexQ31 *Z, ComplexQ31 *Y) {
    const uint8x16_t order = reverse_words_order();
    Y[0] = {Z[0].im, 0};
    Z[0].im = 0;
    int k = 1;
    for (; k + 3 <= 255; k += 4) {
        const int32x4x2_t a = vld2q_s32(&Z[k].re), bm = vld2q_s32(&Z[509 - k].re);
        const int32x4_t br = reverse_words(bm.val[0], order), bi = reverse_words(bm.val[1], order);
        const int32x4_t p = half(vaddq_s32(a.val[0], br)), q = half(vsubq_s32(a.val[1], bi));
        const int32x4_t r = half(vaddq_s32(a.val[1], bi)), s = half(vsubq_s32(br, a.val[0]));
        vst2q_s32(&Z[k].re, (int32x4x2_t{{p, q}}));
        vst2q_s32(&Y[k].re, (int32x4x2_t{{r, s}}));
        store_reversed(Z + 509 - k, p, vnegq_s32(q), order);
        store_reversed(Y + 509 - k, r, vnegq_s32(s), order);
    }
    for (; k < 256; ++k) split_pair<half32>(Z, Y, k);
    Y[256] = {Z[256].im, 0};
    Z[256].im = 0;
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS
