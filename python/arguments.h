// arguments.h - the module's checks of Python arguments and its sample
// arrays. TypeError for the wrong kind of value, ValueError for a value
// outside what the library and the front-end policy accept.
#ifndef AZPY_ARGUMENTS_H
#define AZPY_ARGUMENTS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tovelin_audiozoom.hpp"

namespace azpy {

namespace py = pybind11;

// A Python real number (int, float, NumPy scalar; not str) as a double.
double to_number(py::handle obj, const char *name);
// The shortest text that reads back as v.
std::string format_number(double v);
// A single-precision value as the decimal it stands for: the shortest text
// that reads back as v, read as a double (1.1f gives 1.1, not
// 1.100000023841858).
double decimal_of(float v);
// Raises the pending Python exception if a signal handler raised one
// (Ctrl-C: KeyboardInterrupt). Called with the GIL held between blocks of
// long work.
void check_signals();
// A supported rate in Hz.
int to_rate(py::handle obj);
// A zoom_max inside the policy's range.
float to_zoom_max(py::handle obj);
// A position z (from to_number) checked against zoom_max.
float checked_zoom(double z, float zoom_max);
// 'constant_latency' or 'pass_through'.
tovelin::AudioZoom::Mode to_mode(const std::string &name);
// A new AudioZoom with its own working state.
std::unique_ptr<tovelin::AudioZoom> make_audiozoom(int rate, float zoom_max,
                                                   tovelin::AudioZoom::Mode mode);

// Sample arrays: (frames, 2), one row per frame, left then right; int16, or
// float32/float64 at full scale 1.0; either byte order, any strides (copied
// into native order, C-contiguous).
enum class Kind { int16, float32, float64 };

struct Block {
    Kind kind;
    std::size_t frames;
    py::array data;  // C-contiguous: int16 for Kind::int16, else float64
};

// Checks shape and dtype of a sample array (name for the messages).
Block check_block(py::handle obj, const char *name);
// The block's samples as interleaved 16-bit values: int16 as they are,
// floats by the tool's conversion. Floats must not be NaN (ValueError).
std::vector<int16_t> pcm16_of(const Block &b, const char *name);
// Interleaved 16-bit values as a (frames, 2) array of the given kind; floats
// are value / 32768, exact in either precision.
py::array array_of(const std::vector<int16_t> &pcm, Kind kind);
// The kind a dtype argument names (int16, float32 or float64).
Kind kind_of_dtype(py::handle dtype);

}  // namespace azpy

#endif  // AZPY_ARGUMENTS_H
