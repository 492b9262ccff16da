// separation.cpp - direct/ambient separation of one analysis frame.
//
// For every band the centre spectrum is g (left + right) / 2 scaled by
// out_scale (Q31), with g = sqrt(similarity^2 x coherence^2) in Q31 floored
// at 0.3: similarity 2|SL||SR| / (|SL|^2 + |SR|^2) from the frame's band sums,
// coherence |<SL conj SR>| / sqrt(<|SL|^2> <|SR|^2>) from averages with weight
// 0.9 on the past. The centre is on the scale of the channel spectra. Band
// sums wrap at 32 bits, statistics and averages at 64; only the quotient
// saturates. No floating point and no division instruction.
#include "kernels.h"
#include "separation/separation.h"

#include "separation/separation_frame.h"
#include "tables/tables.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

constexpr int norm_shift3(int64_t x) { return norm_shift(x, 3); }
constexpr int norm_shift7(int64_t x) { return norm_shift(x, 7); }
constexpr int32_t div31(int32_t num, int32_t den) { return restoring_div31(num, den); }

}  // namespace

BandStats band_stats(const ComplexQ31 *left, const ComplexQ31 *right, int32_t lo, int32_t hi) {
    ComplexQ31 sl{0, 0}, sr{0, 0};
    for (int32_t k = lo; k < hi; ++k) {
        sl.re = add32(sl.re, left[k].re);
        sl.im = add32(sl.im, left[k].im);
        sr.re = add32(sr.re, right[k].re);
        sr.im = add32(sr.im, right[k].im);
    }
    return stats_of_sums(sl, sr);
}

BandStats smooth_band(const BandAverages &avg, int32_t b, const BandStats &cur) {
    auto smooth = [](int64_t &a, int64_t x) {
        a = add64(weight_q31(a, kAvgPastQ31), weight_q31(x, kAvgNewQ31));
        return a;
    };
    return {smooth(avg.pow_left[b], cur.pow_left), smooth(avg.pow_right[b], cur.pow_right),
            smooth(avg.cross_re[b], cur.cross_re), smooth(avg.cross_im[b], cur.cross_im)};
}

int32_t separation_band_gain(AzCntrState *st, const AzTableSet *tables, int32_t b) {
    return band_gain<norm_shift3, norm_shift7, div31>(st, tables, b);
}

// The band table of the rate (a rate outside the six gets that of 48000 Hz);
// clears all 38 entries of the four averages.
void separation_init(int32_t rate, int32_t *band_count, const int32_t **band_edges, AzCntrState *st,
                     const AzTableSet *tables) {
    const RateInfo *r = rate_of_hz(rate);
    if (r == nullptr) r = &rate_of_code(0);
    *band_count = r->band_count;
    *band_edges = tables->*(r->band_edges);
    for (int64_t &a : st->avg_pow_left) a = 0;
    for (int64_t &a : st->avg_pow_right) a = 0;
    for (int64_t &a : st->avg_cross_re) a = 0;
    for (int64_t &a : st->avg_cross_im) a = 0;
}

// The frame loop of separation_frame.h with the portable shift and
// division; the output scale is st->out_scale.
void separation_portable(AzCntrState *st, const AzTableSet *tables) {
    separation_frame<norm_shift3, norm_shift7, div31>(st, tables);
}

}  // namespace az

extern "C" {

void az_direct_ambient_seperation_init(int32_t rate, int32_t *band_count,
                                       const int32_t **band_edges, AzCntrState *st,
                                       const AzTableSet *tables) {
    az::separation_init(rate, band_count, band_edges, st, tables);
}

// scale is not read: the output scale is st->out_scale, which the centre
// frame copies from the instance's cntr_scale.
void az_direct_ambient_seperation_proc(AzCntrState *st, const AzTableSet *tables, int32_t /*scale*/) {
    az::separation_portable(st, tables);
}

}  // extern "C"
