// delay_avx2.cpp - fast form of az_Delay_frame_proc, equal to it: the
// sample-by-sample exchange with the ring as exchanges of whole runs up to
// the ring's end (which the compiler turns into AVX2 block moves).
#if defined(AZ_X86_FAST_FORMS)

#include <algorithm>
#include <cstdint>

namespace az {

int32_t delay_avx2(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx, int32_t count,
                   int32_t mode);

// idx in 0..255; x and y do not overlap the rings.
int32_t delay_avx2(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx, int32_t count,
                   int32_t mode) {
    while (count > 0) {
        const int32_t run = std::min(count, 256 - idx);
        std::swap_ranges(x, x + run, ring_x + idx);
        x += run;
        if (mode == 1) {
            std::swap_ranges(y, y + run, ring_y + idx);
            y += run;
        }
        count -= run;
        idx = (idx + run) & 255;
    }
    return idx;
}

}  // namespace az

#endif  // AZ_X86_FAST_FORMS
