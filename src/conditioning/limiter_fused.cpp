// limiter_fused.cpp - the limiter of the AArch64 tier: the fused two-pass
// limiter of limiter_fused.h with its C++ passes, which the compiler
// vectorises there and which takes fewer instructions than the NEON form of
// limiter_neon.cpp; equal to limiter_portable.
#if defined(AZ_NEON_FAST_FORMS) && defined(__aarch64__)

#include "conditioning/limiter_fused.h"
#include "kernels.h"

namespace az {

namespace {

struct CppPasses {
    static bool overlap_unscaled(const int16_t *, int32_t *, int32_t *, int32_t *, int32_t) { return false; }
    static int32_t peak(const int32_t *yl, const int32_t *yr, int32_t n) { return fused::peak_of(yl, yr, n); }
};

}  // namespace

void limiter_fused(AzCntrState &st, const int16_t *window, int32_t *left, int32_t *right, int32_t n,
                   int32_t pair) {
    fused::limit_block<CppPasses>(st, window, left, right, n, pair);
}

}  // namespace az

#endif  // AZ_NEON_FAST_FORMS && __aarch64__
