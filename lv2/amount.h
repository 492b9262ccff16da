// amount.h - the LV2 plug-in's control: an amount from 0 to 1 onto the zoom
// positions of the effect, 1.1 (the least effect) to zoom_max (the full
// effect). A port's range is fixed in the plug-in's Turtle while zoom_max is
// a control of its own, so a position port could not span 1.1..zoom_max for
// every zoom_max; the amount always spans the whole effect.
#ifndef AZ_LV2_AMOUNT_H
#define AZ_LV2_AMOUNT_H

#include <algorithm>

#include "tovelin_audiozoom.hpp"

namespace azlv2 {

// The zoom position for a host's amount: 0 (and below, and NaN) gives 1.1,
// 1 (and above) exactly zoom_max, linear between in single precision, never
// beyond zoom_max. The zoom law is linear in the position, so the gains are
// linear in the amount. zoom_max must be valid (tovelin::valid_zoom_max).
constexpr float zoom_of_amount(float amount, float zoom_max) noexcept {
    if (!(amount > 0.0f)) return tovelin::zoom_law_start;
    if (amount >= 1.0f) return zoom_max;
    const float span = zoom_max - tovelin::zoom_law_start;
    return std::min(tovelin::zoom_law_start + amount * span, zoom_max);
}

}  // namespace azlv2

#endif  // AZ_LV2_AMOUNT_H
