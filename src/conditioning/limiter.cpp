// limiter.cpp - look-ahead limiter by windowed overlap-add of gain-scaled
// frames (256 samples, hop 128), with a peak hold over the last frames.
#include <cstring>

#include "conditioning/conditioning.h"
#include "kernels.h"
#include "fixed_point.h"
#include "tables/tables.h"
#include "tovelin_audiozoom.h"

namespace {

constexpr int32_t kMaxN = 256;
constexpr int32_t kRing = 32;
// Output ceiling: 0x0FFFFFFF at x * 8192 becomes 0x7FFFFFF8 after the x 8
// headroom compensation.
constexpr int32_t kCeiling = 0x0FFFFFFF;
static_assert(kCeiling == az::q31(0.125) - 1, "one unit below an eighth of full scale");

// Per-frame gain of one frame of n samples per channel on pair p: the
// frame's peak (frame_peak) goes through held_gain_q15, and a scaled frame
// has both channels multiplied by g, (y g) >> 15.
void frame_gain(AzCntrState *st, int32_t p, int32_t *yl, int32_t *yr, int32_t n) {
    const int32_t g_q15 = az::held_gain_q15(st, p, az::frame_peak(yl, yr, n));
    if (g_q15 < 0) return;
    for (int32_t i = 0; i < n; ++i) {
        yl[i] = az::mul32x16_q15(yl[i], static_cast<int16_t>(g_q15));
        yr[i] = az::mul32x16_q15(yr[i], static_cast<int16_t>(g_q15));
    }
}

}  // namespace

namespace az {

int32_t frame_peak(const int32_t *yl, const int32_t *yr, int32_t n) {
    int32_t peak = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ml = abs32_sat(yl[i]), mr = abs32_sat(yr[i]);
        if (ml > peak) peak = ml;
        if (mr > peak) peak = mr;
    }
    return peak;
}

// Records the frame's peak in the ring of pair p, takes the largest of the
// last lim_hold_frames peaks and, above the ceiling, returns g = q >> 16
// (Q15), where q = floor((2^28 - 1) 2^31 / held) is the Q31 gain that brings
// the held peak to the ceiling (q < 2^31 because held >= 2^28).
int32_t held_gain_q15(AzCntrState *st, int32_t p, int32_t peak) {
    int32_t *ring = st->lim_peak_hist[p];
    const int32_t k = st->lim_hist_pos[p];
    ring[k] = peak;
    st->lim_hist_pos[p] = (k + 1) % kRing;

    int32_t held = 0;
    for (int32_t j = 0; j < st->lim_hold_frames; ++j) {
        const int32_t e = ring[(k - j + kRing) % kRing];
        if (e > held) held = e;
    }
    if (held <= kCeiling) return -1;
    return static_cast<int32_t>(shl64(kCeiling, 31) / held >> 16);
}

// Resets both pairs: ring positions 0, accumulators and tails cleared, hold
// length from the rate (unchanged for a rate outside the six). The peak rings
// are kept: their old entries still take part in the first frames' hold.
void limiter_init(AzCntrState &st, int32_t rate_hz) {
    st.lim_hist_pos[0] = 0;
    st.lim_hist_pos[1] = 0;
    if (const RateInfo *r = rate_of_hz(rate_hz)) st.lim_hold_frames = r->limiter_hold_frames;
    std::memset(st.lim_ola_left, 0, sizeof(st.lim_ola_left));
    std::memset(st.lim_ola_right, 0, sizeof(st.lim_ola_right));
    std::memset(st.lim_tail_left, 0, sizeof(st.lim_tail_left));
    std::memset(st.lim_tail_right, 0, sizeof(st.lim_tail_right));
}

// memcpy whose pointers may be null when there is nothing to copy (a call of
// zero samples may pass null buffers).
static inline void copy_bytes(int32_t *dst, const int32_t *src, size_t bytes) {
    if (bytes != 0) std::memcpy(dst, src, bytes);
}

// Limits one block of n samples (even, <= 256) of left and right on pair 0
// or 1, in place; the output is the previous call's input. Samples are at
// x * 8192; no output magnitude exceeds 0x0FFFFFFF. Frame 1 straddles the
// block boundary (previous tail + first half), frame 2 is the block itself;
// each frame gets one gain and the Q15 window w (halves summing to
// 32766/32768), products (x w) >> 15, sums wrapping.
void limiter_portable(AzCntrState &state, const int16_t *w, int32_t *left, int32_t *right, int32_t n,
                      int32_t pair) {
    AzCntrState *st = &state;
    const int32_t h = n / 2;
    const size_t bytes = sizeof(int32_t) * static_cast<size_t>(n);
    int32_t *ola_l = st->lim_ola_left[pair], *ola_r = st->lim_ola_right[pair];
    int32_t *tail_l = st->lim_tail_left[pair], *tail_r = st->lim_tail_right[pair];

    int32_t xl[kMaxN], xr[kMaxN], yl[kMaxN], yr[kMaxN];
    copy_bytes(xl, left, bytes);
    copy_bytes(xr, right, bytes);

    // Frame 1: finishes this call's output and starts the next one.
    for (int32_t i = 0; i < h; ++i) {
        yl[i] = tail_l[i];
        yr[i] = tail_r[i];
        yl[h + i] = xl[i];
        yr[h + i] = xr[i];
    }
    frame_gain(st, pair, yl, yr, n);
    for (int32_t i = 0; i < h; ++i) {
        ola_l[h + i] = add32(ola_l[h + i], mul32x16_q15(yl[i], w[i]));
        ola_r[h + i] = add32(ola_r[h + i], mul32x16_q15(yr[i], w[i]));
    }
    copy_bytes(left, ola_l, bytes);
    copy_bytes(right, ola_r, bytes);
    for (int32_t i = 0; i < h; ++i) {
        ola_l[i] = mul32x16_q15(yl[h + i], w[h + i]);
        ola_r[i] = mul32x16_q15(yr[h + i], w[h + i]);
    }

    // Frame 2: the block itself.
    copy_bytes(yl, xl, bytes);
    copy_bytes(yr, xr, bytes);
    frame_gain(st, pair, yl, yr, n);
    for (int32_t i = 0; i < h; ++i) {
        ola_l[i] = add32(ola_l[i], mul32x16_q15(yl[i], w[i]));
        ola_r[i] = add32(ola_r[i], mul32x16_q15(yr[i], w[i]));
    }
    for (int32_t i = h; i < n; ++i) {
        ola_l[i] = mul32x16_q15(yl[i], w[i]);
        ola_r[i] = mul32x16_q15(yr[i], w[i]);
    }
    for (int32_t i = 0; i < h; ++i) {
        tail_l[i] = xl[h + i];
        tail_r[i] = xr[h + i];
    }
}

}  // namespace az

extern "C" {

void az_limiter_init(AudioZoomInstance *inst) { az::limiter_init(inst->cntr, inst->sample_rate); }

void tq_limiter_proc(AudioZoomInstance *inst, int32_t *left, int32_t *right, int32_t pair) {
    az::limiter_portable(inst->cntr, inst->tables.hann_tab, left, right, inst->buffers->count, pair);
}

}  // extern "C"
