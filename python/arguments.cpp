// arguments.cpp - checks of Python arguments, sample arrays in and out.
#include "arguments.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "pcm16.h"

namespace azpy {

using tovelin::AudioZoom;

namespace {

// Gives the bare class name without its module, so a NumPy array reads as "ndarray" in the
// messages.
std::string type_name(py::handle obj) { return py::str(py::type::handle_of(obj).attr("__name__")); }

// The name leaves out byte order ('>i4' and '<i4' are both int32 here), which is why check_block
// prints the dtype's str beside it.
std::string dtype_name(const py::dtype &d) { return py::cast<std::string>(d.attr("name")); }

// "16000, 22050, ... and 48000 Hz"
std::string rates_text() {
    std::string text;
    const auto &rates = tovelin::audiozoom_rates;
    // The first entry gets no separator and the last gets " and ", so three rates a, b, c read "a,
    // b and c Hz".
    for (std::size_t i = 0; i < rates.size(); ++i)
        text += (i == 0 ? "" : i + 1 == rates.size() ? " and " : ", ") + std::to_string(rates[i]);
    return text + " Hz";
}

}  // namespace

// A Python real number (int, float, NumPy scalar) as a double.
double to_number(py::handle obj, const char *name) {
    if (!py::isinstance<py::str>(obj) && !py::isinstance<py::bytes>(obj)) {
        const double v = PyFloat_AsDouble(obj.ptr());
        // -1.0 is both a legal value and the error mark of PyFloat_AsDouble, so only a pending
        // exception tells them apart.
        if (!(v == -1.0 && PyErr_Occurred())) return v;
        PyErr_Clear();
    }
    throw py::type_error(std::string(name) + " must be a number, not " + type_name(obj));
}

std::string format_number(double v) {
    char buf[32];
    // to_chars writes no terminator, so the string is built from the range up to res.ptr; 4.0
    // comes out as "4".
    const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact form
    return std::string(buf, res.ptr);
}

double decimal_of(float v) {
    char buf[32];
    // One byte is held back for the terminator that strtod needs.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, v);  // shortest exact float form
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void check_signals() {
    // PyErr_CheckSignals runs the waiting Python handlers; error_already_set then carries their
    // exception through the C++ frames back to Python.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

int to_rate(py::handle obj) {
    // A bool passes PyIndex_Check because it is a kind of int, so it is refused separately. A
    // float such as 48000.0 has no __index__ and gets the TypeError too.
    if (!PyIndex_Check(obj.ptr()) || py::isinstance<py::bool_>(obj))
        throw py::type_error("rate must be an integer number of Hz, not " + type_name(obj));
    // With no exception type given, an integer too big for Py_ssize_t is clamped instead of
    // raising, and the range test below then refuses it.
    const Py_ssize_t hz = PyNumber_AsSsize_t(obj.ptr(), nullptr);
    if (hz == -1 && PyErr_Occurred()) throw py::error_already_set();
    // The bounds come before the cast to int, which could otherwise narrow a huge value into a
    // supported rate: 4294967296 + 48000 would become 48000.
    if (hz < 0 || hz > 1000000 || !tovelin::audiozoom_rate_code(static_cast<int>(hz)))
        throw py::value_error("unsupported rate " + std::to_string(hz) + " Hz; the rates are " +
                              rates_text());
    return static_cast<int>(hz);
}

float to_zoom_max(py::handle obj) {
    const float m = static_cast<float>(to_number(obj, "zoom_max"));
    // The test is made on the single-precision value that is returned, while the message shows the
    // number as the caller gave it.
    if (!tovelin::valid_zoom_max(m))
        throw py::value_error(tovelin::zoom_max_range_message() + " (got " +
                              format_number(to_number(obj, "zoom_max")) + ")");
    return m;
}

// A position z (from to_number) checked against zoom_max.
float checked_zoom(double z, float zoom_max) {
    // Compared in single precision, like zoom_max itself: 4.1f is slightly below 4.1, so as
    // doubles a zoom of 4.1 would lie beyond a zoom_max of 4.1.
    if (!tovelin::valid_zoom(static_cast<float>(z), zoom_max))
        throw py::value_error("zoom must lie between 0 and zoom_max " + format_number(zoom_max) +
                              " (got " + format_number(z) + ")");
    return static_cast<float>(z);
}

AudioZoom::Mode to_mode(const std::string &name) {
    if (name == "constant_latency") return AudioZoom::Mode::constant_latency;
    if (name == "pass_through") return AudioZoom::Mode::pass_through;
    throw py::value_error("mode must be 'constant_latency' or 'pass_through', not '" + name + "'");
}

// The module embeds the static library: every object owns its working
// state, so any number may be open and process in parallel threads.
static_assert(!AudioZoom::one_instance_per_process);

// Checks nothing itself; the arguments are meant to come from to_rate, to_zoom_max and to_mode.
// The caller owns the result.
std::unique_ptr<AudioZoom> make_audiozoom(int rate, float zoom_max, AudioZoom::Mode mode) {
    return std::make_unique<AudioZoom>(rate, zoom_max, mode);
}

Block check_block(py::handle obj, const char *name) {
    if (!py::isinstance<py::array>(obj))
        throw py::type_error(std::string(name) +
                             " must be a NumPy array of shape (frames, 2), not " + type_name(obj));
    const auto a = py::reinterpret_borrow<py::array>(obj);
    if (a.ndim() != 2 || a.shape(1) != 2) {
        std::string shape = "(";
        for (py::ssize_t d = 0; d < a.ndim(); ++d)
            shape += (d ? ", " : "") + std::to_string(a.shape(d));
        // A one-dimensional shape is printed as Python writes it, "(5,)".
        shape += a.ndim() == 1 ? ",)" : ")";
        // Two rows with other than two columns, such as (2, 480), suggest swapped axes; a (2, 2)
        // array has already passed as two frames.
        const bool channels_first = a.ndim() == 2 && a.shape(0) == 2;
        throw py::value_error(std::string(name) +
                              " must have shape (frames, 2): one row per frame, left then right"
                              " (got shape " +
                              shape + (channels_first ? "; for channels in rows pass its .T" : "") +
                              ")");
    }
    const auto frames = static_cast<std::size_t>(a.shape(0));
    // By kind and size, so that either byte order is taken ('>i2' as well as
    // '<i2'); ensure() copies a non-native order or a strided view into a
    // native C-contiguous array.
    const py::dtype d = a.dtype();
    const char kind = d.kind();
    const auto size = d.itemsize();
    // An array already native and contiguous is not copied, so the block may share the caller's
    // memory.
    if (kind == 'i' && size == 2)
        return {Kind::int16, frames, py::array_t<int16_t, py::array::c_style | py::array::forcecast>::ensure(a)};
    // Widening float32 to double is exact, so one conversion loop serves both sizes; kind
    // remembers the original one.
    if (kind == 'f' && (size == 4 || size == 8))
        return {size == 4 ? Kind::float32 : Kind::float64, frames,
                py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(a)};
    throw py::type_error(std::string(name) +
                         " must hold int16 samples, or float32/float64 samples at full scale 1.0,"
                         " in either byte order (got dtype " +
                         dtype_name(d) + ", '" + py::cast<std::string>(d.attr("str")) + "')");
}

// The block's samples as interleaved 16-bit values: int16 as they are,
// floats by the tool's conversion. Floats must not be NaN.
std::vector<int16_t> pcm16_of(const Block &b, const char *name) {
    const std::size_t n = 2 * b.frames;
    std::vector<int16_t> pcm(n);
    if (b.kind == Kind::int16) {
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (n != 0) std::memcpy(pcm.data(), b.data.data(), n * sizeof(int16_t));
        return pcm;
    }
    const auto *x = static_cast<const double *>(b.data.data());
    bool nan = false;
    {
        // The loop touches only raw memory, so other Python threads may run. A NaN is only flagged
        // here, since the exception is raised after the GIL is held again.
        py::gil_scoped_release nogil;
        for (std::size_t i = 0; i < n && !nan; ++i) {
            nan = std::isnan(x[i]);
            if (!nan) pcm[i] = audiozoom::pcm16_from_normalised(x[i]);
        }
    }
    if (nan) throw py::value_error(std::string(name) + " holds NaN samples");
    return pcm;
}

// Interleaved 16-bit output as a (frames, 2) array of the input's kind;
// floats are value / 32768, exact in either precision.
py::array array_of(const std::vector<int16_t> &pcm, Kind kind) {
    // pcm must hold an even number of values: fill writes pcm.size() elements into an array of 2 *
    // frames.
    const auto frames = static_cast<py::ssize_t>(pcm.size() / 2);
    auto fill = [&](auto out) -> py::array {
        auto *dst = out.mutable_data();
        using T = std::remove_pointer_t<decltype(dst)>;
        // 16384 becomes 0.5 and -32768 becomes -1.0; dividing by a power of two loses no bits of a
        // 16-bit value.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            dst[i] =
                kind == Kind::int16 ? static_cast<T>(pcm[i]) : static_cast<T>(pcm[i] / 32768.0);
        return out;
    };
    const std::vector<py::ssize_t> shape = {frames, 2};
    switch (kind) {
        case Kind::int16:
            return fill(py::array_t<int16_t>(shape));
        case Kind::float32:
            return fill(py::array_t<float>(shape));
        default:
            return fill(py::array_t<double>(shape));
    }
}

Kind kind_of_dtype(py::handle dtype) {
    const py::dtype d = py::dtype::from_args(py::reinterpret_borrow<py::object>(dtype));
    // Identity is enough because NumPy keeps one object for each built-in native dtype. A
    // byte-swapped one is another object and is refused here, although check_block takes such
    // arrays.
    if (d.is(py::dtype::of<int16_t>())) return Kind::int16;
    if (d.is(py::dtype::of<float>())) return Kind::float32;
    if (d.is(py::dtype::of<double>())) return Kind::float64;
    throw py::type_error("dtype must be int16, float32 or float64 (got " + dtype_name(d) + ")");
}
}  // namespace azpy
