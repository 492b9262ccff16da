// hpf_coefficients.cpp - 100 Hz second-order Butterworth high-passes, Q30.
// Rule: bilinear transform, f0 = 100 Hz, Q = 1/sqrt(2); w0 = 2 pi 100 / fs,
// alpha = sin(w0) / (2Q), a0 = 1 + alpha; b0 = b2 = (1 + cos w0) / (2 a0),
// b1 = -(1 + cos w0) / a0, fb1 = 2 cos(w0) / a0, fb2 = -(1 - alpha) / a0;
// each times 2^30, rounded to nearest.
#include "tovelin_audiozoom.h"

const AzBiquadCoef fCoeff_HPF_8k = {1015734915, -2031469830, 1015734915, 2028333824, -960864011};
const AzBiquadCoef fCoeff_HPF_16k = {1044336221, -2088672443, 1044336221, 2087866987, -1015736075};
const AzBiquadCoef fCoeff_HPF_22k = {1052323346, -2104646693, 1052323346, 2104219405, -1031332157};
const AzBiquadCoef fCoeff_HPF_24k = {1054047540, -2108095079, 1054047540, 2107733822, -1034714513};
const AzBiquadCoef fCoeff_HPF_32k = {1058936991, -2117873982, 1058936991, 2117669842, -1044336297};
const AzBiquadCoef fCoeff_HPF_44k = {1062978650, -2125957299, 1062978650, 2125849407, -1052323368};
const AzBiquadCoef fCoeff_HPF_48k = {1063849116, -2127698232, 1063849116, 2127607086, -1054047555};
