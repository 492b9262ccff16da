// limiter_armv5e.cpp - the limiter on ARMv5TE: the fused two-pass limiter
// of limiter_fused.h with the frame peaks and the passes of a block with
// both frames unscaled in assembly (limiter_armv5e.S) where the half block
// is even; equal to limiter_portable.
#if defined(AZ_ARMV5E_FAST_FORMS)

#include "conditioning/limiter_fused.h"
#include "kernels.h"

extern "C" {
void az_limit_overlap_armv5e(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h);
int32_t az_limit_peak_armv5e(const int32_t *a, const int32_t *b, int32_t n);
}

namespace az {

namespace {

// The assembly windowing needs every sample below 2^30 in magnitude, which
// both frames unscaled under a hold of at least one frame guarantee
// (limiter_armv5e.S); PeaksArmv5e leaves the windowing to the C++ pass.
struct PassesArmv5e {
    static bool overlap_unscaled(const int16_t *w, int32_t *x, int32_t *ola, int32_t *tail, int32_t h) {
        if (h <= 0 || h % 2 != 0) return false;
        az_limit_overlap_armv5e(w, x, ola, tail, h);
        return true;
    }
    static int32_t peak(const int32_t *yl, const int32_t *yr, int32_t n) {
        return n > 0 && n % 2 == 0 ? az_limit_peak_armv5e(yl, yr, n) : fused::peak_of(yl, yr, n);
    }
};

struct PeaksArmv5e {
    static bool overlap_unscaled(const int16_t *, int32_t *, int32_t *, int32_t *, int32_t) { return false; }
    static int32_t peak(const int32_t *yl, const int32_t *yr, int32_t n) { return PassesArmv5e::peak(yl, yr, n); }
};

}  // namespace

void limiter_armv5e(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                    int32_t pair) {
    // A hold of no frames (a record set so by hand) leaves every frame
    // unscaled, however loud.
    if (st.lim_hold_frames > 0) {
        fused::limit_block<PassesArmv5e>(st, window, left, right, n, pair);
    } else {
        fused::limit_block<PeaksArmv5e>(st, window, left, right, n, pair);
    }
}

}  // namespace az

#endif  // AZ_ARMV5E_FAST_FORMS
