// audiozoom_module.cpp - the Python module audiozoom: the library's zoom
// effect on NumPy arrays. Streams go through tovelin::AudioZoom, the policy
// every front end follows; whole signals go through the audiozoom tool's own
// schedule, runner (latency compensation) and 16-bit conversion, so a signal
// zoomed here equals the tool's output file sample for sample. The library
// is embedded (static), as in the plug-ins: this module has its own
// one-live-instance slot and process-wide filter memories.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo_scene.h"
#include "errors.h"
#include "keyframes.h"
#include "pcm16.h"
#include "runner.h"
#include "tovelin_audiozoom.hpp"

namespace py = pybind11;

namespace {

using tovelin::AudioZoom;

// ---------------------------------------------------------------------------
// Argument checks: TypeError for the wrong kind of value, ValueError for a
// value outside what the library and the policy accept.

std::string type_name(py::handle obj) { return py::str(py::type::handle_of(obj).attr("__name__")); }

// A Python real number (int, float, NumPy scalar) as a double.
double to_number(py::handle obj, const char *name) {
    if (!py::isinstance<py::str>(obj) && !py::isinstance<py::bytes>(obj)) {
        const double v = PyFloat_AsDouble(obj.ptr());
        if (!(v == -1.0 && PyErr_Occurred())) return v;
        PyErr_Clear();
    }
    throw py::type_error(std::string(name) + " must be a number, not " + type_name(obj));
}

std::string format_number(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact form
    return std::string(buf, res.ptr);
}

int to_rate(py::handle obj) {
    if (!PyIndex_Check(obj.ptr()) || py::isinstance<py::bool_>(obj))
        throw py::type_error("rate must be an integer number of Hz, not " + type_name(obj));
    const Py_ssize_t hz = PyNumber_AsSsize_t(obj.ptr(), nullptr);
    if (hz == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (hz < 0 || hz > 1000000 || !tovelin::audiozoom_rate_code(static_cast<int>(hz)))
        throw py::value_error("unsupported rate " + std::to_string(hz) +
                              " Hz; the rates are 16000, 22050, 24000, 32000, 44100 and 48000 Hz");
    return static_cast<int>(hz);
}

float to_zoom_max(py::handle obj) {
    const float m = static_cast<float>(to_number(obj, "zoom_max"));
    if (!tovelin::valid_zoom_max(m))
        throw py::value_error(tovelin::zoom_max_range_message() + " (got " +
                              format_number(to_number(obj, "zoom_max")) + ")");
    return m;
}

// A position z (from to_number) checked against zoom_max.
float checked_zoom(double z, float zoom_max) {
    if (!tovelin::valid_zoom(static_cast<float>(z), zoom_max))
        throw py::value_error("zoom must lie between 0 and zoom_max " +
                              format_number(zoom_max) + " (got " + format_number(z) + ")");
    return static_cast<float>(z);
}

AudioZoom::Mode to_mode(const std::string &name) {
    if (name == "constant_latency") return AudioZoom::Mode::constant_latency;
    if (name == "pass_through") return AudioZoom::Mode::pass_through;
    throw py::value_error("mode must be 'constant_latency' or 'pass_through', not '" + name + "'");
}

// The policy's one live instance, as a Python exception that says what to do.
std::unique_ptr<AudioZoom> make_audiozoom(int rate, float zoom_max, AudioZoom::Mode mode) {
    try {
        return std::make_unique<AudioZoom>(rate, zoom_max, mode);
    } catch (const std::logic_error &e) {
        if (dynamic_cast<const std::invalid_argument *>(&e) != nullptr) throw;
        throw std::runtime_error(std::string(e.what()) +
                                 "; close the other AudioZoom (or use it in a with block) first");
    }
}

// ---------------------------------------------------------------------------
// Sample arrays: (frames, 2), one row per frame, left then right; int16, or
// float32/float64 at full scale 1.0.

enum class Kind { int16, float32, float64 };

std::string dtype_name(const py::dtype &d) { return py::cast<std::string>(d.attr("name")); }

struct Block {
    Kind kind;
    std::size_t frames;
    py::array data;  // C-contiguous: int16 for Kind::int16, else float64
};

Block check_block(py::handle obj, const char *name) {
    if (!py::isinstance<py::array>(obj))
        throw py::type_error(std::string(name) +
                             " must be a NumPy array of shape (frames, 2), not " + type_name(obj));
    const auto a = py::reinterpret_borrow<py::array>(obj);
    if (a.ndim() != 2 || a.shape(1) != 2) {
        std::string shape = "(";
        for (py::ssize_t d = 0; d < a.ndim(); ++d) shape += (d ? ", " : "") + std::to_string(a.shape(d));
        shape += a.ndim() == 1 ? ",)" : ")";
        throw py::value_error(std::string(name) +
                              " must have shape (frames, 2): one row per frame, left then right"
                              " (got shape " + shape + ")");
    }
    const auto frames = static_cast<std::size_t>(a.shape(0));
    if (a.dtype().is(py::dtype::of<int16_t>()))
        return {Kind::int16, frames, py::array_t<int16_t, py::array::c_style>::ensure(a)};
    const bool f32 = a.dtype().is(py::dtype::of<float>());
    if (f32 || a.dtype().is(py::dtype::of<double>()))
        return {f32 ? Kind::float32 : Kind::float64, frames,
                py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(a)};
    throw py::type_error(std::string(name) +
                         " must hold int16 samples, or float32/float64 samples at full scale 1.0"
                         " (got dtype " + dtype_name(a.dtype()) + ")");
}

// The block's samples as interleaved 16-bit values: int16 as they are,
// floats by the tool's conversion. Floats must not be NaN.
std::vector<int16_t> pcm16_of(const Block &b, const char *name) {
    const std::size_t n = 2 * b.frames;
    std::vector<int16_t> pcm(n);
    if (b.kind == Kind::int16) {
        if (n != 0) std::memcpy(pcm.data(), b.data.data(), n * sizeof(int16_t));
        return pcm;
    }
    const auto *x = static_cast<const double *>(b.data.data());
    bool nan = false;
    {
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
    const auto frames = static_cast<py::ssize_t>(pcm.size() / 2);
    auto fill = [&](auto out) -> py::array {
        auto *dst = out.mutable_data();
        using T = std::remove_pointer_t<decltype(dst)>;
        for (std::size_t i = 0; i < pcm.size(); ++i)
            dst[i] = kind == Kind::int16 ? static_cast<T>(pcm[i]) : static_cast<T>(pcm[i] / 32768.0);
        return out;
    };
    const std::vector<py::ssize_t> shape = {frames, 2};
    switch (kind) {
    case Kind::int16: return fill(py::array_t<int16_t>(shape));
    case Kind::float32: return fill(py::array_t<float>(shape));
    default: return fill(py::array_t<double>(shape));
    }
}

Kind kind_of_dtype(py::handle dtype) {
    const py::dtype d = py::dtype::from_args(py::reinterpret_borrow<py::object>(dtype));
    if (d.is(py::dtype::of<int16_t>())) return Kind::int16;
    if (d.is(py::dtype::of<float>())) return Kind::float32;
    if (d.is(py::dtype::of<double>())) return Kind::float64;
    throw py::type_error("dtype must be int16, float32 or float64 (got " + dtype_name(d) + ")");
}

// ---------------------------------------------------------------------------
// The streaming object.

class Stream {
private:
    AudioZoom &open() {
        if (!az_) throw py::value_error("AudioZoom is closed");
        return *az_;
    }

    // f on the instance, with the GIL held (quick calls). The mutex is never
    // held by a thread waiting for the GIL, so this cannot deadlock.
    template <class F> auto with(F f) {
        const std::lock_guard lock(mutex_);
        return f(open());
    }

    // f on the instance with the GIL released (processing).
    template <class F> void run(F f) {
        bool was_open = false;
        {
            py::gil_scoped_release nogil;
            const std::lock_guard lock(mutex_);
            if (az_) f(*az_), was_open = true;
        }
        if (!was_open) open();  // raises
    }

    std::unique_ptr<AudioZoom> az_;
    std::mutex mutex_;  // one call at a time inside the library

public:
    Stream(py::handle rate, py::handle zoom_max, const std::string &mode) {
        const int hz = to_rate(rate);
        const float m = to_zoom_max(zoom_max);
        az_ = make_audiozoom(hz, m, to_mode(mode));
    }

    py::array process(py::handle block, py::handle zoom) {
        const Block b = check_block(block, "block");
        std::vector<int16_t> pcm = pcm16_of(b, "block");
        if (!zoom.is_none()) {
            const double z = to_number(zoom, "zoom");
            with([&](AudioZoom &az) { az.set_zoom(checked_zoom(z, az.zoom_max())); });
        }
        run([&](AudioZoom &az) { az.process_frames(pcm.data(), pcm.data(), b.frames); });
        return array_of(pcm, b.kind);
    }

    py::array drain(py::handle dtype) {
        const Kind kind = kind_of_dtype(dtype);
        std::vector<int16_t> tail;
        run([&](AudioZoom &az) {
            tail.resize(2 * static_cast<std::size_t>(az.latency()));
            az.drain(tail);
        });
        return array_of(tail, kind);
    }

    void reset() {
        run([](AudioZoom &az) { az.reset(); });
    }

    // Frees the instance (and the process's one slot); waits for a call
    // running on another thread.
    void close() {
        std::unique_ptr<AudioZoom> gone;
        {
            py::gil_scoped_release nogil;
            const std::lock_guard lock(mutex_);
            gone = std::move(az_);
        }
    }

    float zoom() { return with([](AudioZoom &az) { return az.zoom(); }); }
    void set_zoom(py::handle zoom) {
        const double z = to_number(zoom, "zoom");
        with([&](AudioZoom &az) { az.set_zoom(checked_zoom(z, az.zoom_max())); });
    }
    float zoom_max() { return with([](AudioZoom &az) { return az.zoom_max(); }); }
    void set_zoom_max(py::handle m) {
        const float v = to_zoom_max(m);
        with([&](AudioZoom &az) { az.set_zoom_max(v); });
    }
    int rate() { return with([](AudioZoom &az) { return az.rate_hz(); }); }
    int latency() { return with([](AudioZoom &az) { return az.latency(); }); }
    std::string mode() {
        return with([](AudioZoom &az) {
            return std::string(az.mode() == AudioZoom::Mode::constant_latency ? "constant_latency"
                                                                              : "pass_through");
        });
    }
    bool closed() {
        const std::lock_guard lock(mutex_);
        return az_ == nullptr;
    }

    std::string repr() {
        if (closed()) return "<audiozoom.AudioZoom (closed)>";
        return "<audiozoom.AudioZoom rate=" + std::to_string(rate()) + " zoom=" +
               format_number(zoom()) + " zoom_max=" + format_number(zoom_max()) + " mode=" +
               mode() + ">";
    }

};

// ---------------------------------------------------------------------------
// Whole signals.

// A zoom argument in the tool's --zoom syntax: a number, keyframes
// [(time_s, zoom), ...], or that text itself.
std::string zoom_text(py::handle zoom) {
    if (py::isinstance<py::str>(zoom)) return py::cast<std::string>(zoom);
    if (!py::isinstance<py::sequence>(zoom) && !py::isinstance<py::array>(zoom))
        return format_number(to_number(zoom, "zoom"));
    std::string text;
    for (py::handle key : py::iter(zoom)) {
        if (py::isinstance<py::str>(key) ||
            !(py::isinstance<py::sequence>(key) || py::isinstance<py::array>(key)) || py::len(key) != 2)
            throw py::type_error("zoom keyframes must be (time_s, zoom) pairs");
        const py::sequence pair = py::reinterpret_borrow<py::sequence>(key);
        if (!text.empty()) text += ',';
        text += format_number(to_number(pair[0], "keyframe time")) + ":" +
                format_number(to_number(pair[1], "keyframe zoom"));
    }
    if (text.empty()) throw py::value_error("zoom keyframes must not be empty");
    return text;
}

audiozoom::ZoomSchedule schedule_of(py::handle zoom, float zoom_max) {
    try {
        return audiozoom::ZoomSchedule::parse(zoom_text(zoom), zoom_max);
    } catch (const audiozoom::UsageError &e) {
        std::string msg = e.what();
        if (const auto at = msg.find("--zoom-max"); at != std::string::npos) msg.replace(at, 10, "zoom_max");
        throw py::value_error(msg);
    }
}

py::array zoom_signal(py::handle x, py::handle rate, py::handle zoom, py::handle zoom_max) {
    const Block b = check_block(x, "x");
    const int hz = to_rate(rate);
    const float m = to_zoom_max(zoom_max);
    const audiozoom::ZoomSchedule schedule = schedule_of(zoom, m);
    const std::vector<int16_t> in = pcm16_of(b, "x");
    // As the tool: a stream with a position above 1.0 keeps one latency
    // throughout; one that never rises above 1.0 is copied unchanged.
    const std::unique_ptr<AudioZoom> az =
        make_audiozoom(hz, m, schedule.processed() ? AudioZoom::Mode::constant_latency
                                                   : AudioZoom::Mode::pass_through);
    std::vector<int16_t> out;
    {
        py::gil_scoped_release nogil;
        out.reserve(in.size() + 2 * AudioZoom::latency_frames);
        audiozoom::ZoomRunner runner(*az, schedule, true);
        runner.feed(in, out);
        runner.finish(out);
    }
    return array_of(out, b.kind);
}

py::tuple zoom_gains(py::handle zoom, py::handle zoom_max) {
    const float m = to_zoom_max(zoom_max);
    const float z = tovelin::constant_latency_zoom(checked_zoom(to_number(zoom, "zoom"), m));
    return py::make_tuple(getCenterGain(m, z), getAmbientGain(m, z));
}

// ---------------------------------------------------------------------------
// The separation, observed.

py::array band_edges(py::handle rate) {
    AzTableSet tables{};
    tables.erb32k_tab = az_sfERB32k;
    tables.erb48k_tab = az_sfERB48k;
    auto st = std::make_unique<AzCntrState>();
    int32_t count = 0;
    const int32_t *edges = nullptr;
    az_direct_ambient_seperation_init(to_rate(rate), &count, &edges, st.get(), &tables);
    py::array_t<int32_t> out(count + 1);
    std::memcpy(out.mutable_data(), edges, sizeof(int32_t) * static_cast<std::size_t>(count + 1));
    return out;
}

struct InstanceDeleter {
    void operator()(AudioZoomInstance *inst) const { Orvalis_AudioZoom_DeInit(inst); }
};

// Runs the centre frame (az_mkcntr_proc) of a private instance over x, block
// by block, and beside it the same frame's separation on a copy of its state,
// whose centre spectrum the real frame overwrites with the inverse transform.
// The copy's band averages must equal the real frame's, bit for bit: the
// gains are those of the library's own separation of that frame. The gain of
// band b is the least-squares factor between the centre spectrum and the
// channel mean (L + R) / 2 over the band's bins (the library's gain in Q31,
// to within its final rounding); NaN where the band is silent.
py::array separation_gains(py::handle x, py::handle rate) {
    const Block b = check_block(x, "x");
    const int hz = to_rate(rate);
    const std::vector<int16_t> pcm = pcm16_of(b, "x");
    std::unique_ptr<AudioZoomInstance, InstanceDeleter> inst(Orvalis_AudioZoom_Init());
    if (!inst) throw std::bad_alloc();
    // Everything below touches only this instance: no process-wide state.
    Orvalis_AudioZoom_SamplingRateConfig(inst.get(), *tovelin::audiozoom_rate_code(hz));
    const std::size_t blocks = b.frames / 256;
    const std::size_t bands = static_cast<std::size_t>(inst->cntr.band_count);
    py::array_t<double> gains({static_cast<py::ssize_t>(blocks), static_cast<py::ssize_t>(bands)});
    double *g = gains.mutable_data();
    bool diverged = false;
    {
        py::gil_scoped_release nogil;
        AzChannelBuffers *buf = inst->buffers;
        const AzTableSet *tab = &inst->tables;
        auto copy = std::make_unique<AzCntrState>();
        std::vector<int32_t> centre(256);
        for (std::size_t blk = 0; blk < blocks && !diverged; ++blk) {
            // The host layer's entry scale (x * 65536), then the headroom.
            for (std::size_t i = 0; i < 256; ++i) {
                buf->left[i] = static_cast<int32_t>(static_cast<uint32_t>(pcm[2 * (256 * blk + i)]) << 16);
                buf->right[i] = static_cast<int32_t>(static_cast<uint32_t>(pcm[2 * (256 * blk + i) + 1]) << 16);
            }
            buf->count = 256;
            az_apply_headroom(inst.get());
            inst->cntr_scale = 0x7FFFFFFF;

            *copy = inst->cntr;
            az_mkcntr_proc(inst.get(), centre.data());

            AzCntrState &c = *copy;
            az_fill_cpxbuf(buf->left, buf->right, c.cpxbuf_left + 256, tab->sin_tab + 256);
            az_fft_radix2_dit_sp(c.cpxbuf_left, 512, tab->twiddle_tab);
            az_bit_rev(c.cpxbuf_left, 512, tab->bitrev_tab);
            az_doubleDFT(c.cpxbuf_left, c.cpxbuf_right);
            c.out_scale = inst->cntr_scale;
            az_direct_ambient_seperation_proc(&c, tab, inst->cntr_scale);
            diverged = std::memcmp(c.avg_pow_left, inst->cntr.avg_pow_left, sizeof c.avg_pow_left) ||
                       std::memcmp(c.avg_pow_right, inst->cntr.avg_pow_right, sizeof c.avg_pow_right) ||
                       std::memcmp(c.avg_cross_re, inst->cntr.avg_cross_re, sizeof c.avg_cross_re) ||
                       std::memcmp(c.avg_cross_im, inst->cntr.avg_cross_im, sizeof c.avg_cross_im);

            for (std::size_t band = 0; band < bands; ++band) {
                double cm = 0.0, mm = 0.0;
                for (int32_t k = c.band_edges[band]; k < c.band_edges[band + 1]; ++k) {
                    const double mre = (static_cast<double>(c.cpxbuf_left[k].re) + c.cpxbuf_right[k].re) / 2.0;
                    const double mim = (static_cast<double>(c.cpxbuf_left[k].im) + c.cpxbuf_right[k].im) / 2.0;
                    cm += c.cpxbuf_cntr[k].re * mre + c.cpxbuf_cntr[k].im * mim;
                    mm += mre * mre + mim * mim;
                }
                g[blk * bands + band] = mm > 0.0 ? cm / mm : std::nan("");
            }
        }
    }
    if (diverged) throw std::runtime_error("separation_gains: the copy of the frame diverged from the library's");
    return gains;
}

py::tuple demo_scene(py::handle rate, py::handle seconds) {
    const int hz = to_rate(rate);
    const double s = to_number(seconds, "seconds");
    if (!(s > 0.0 && s <= 600.0)) throw py::value_error("seconds must lie in (0, 600]");
    audiozoom::Scene scene;
    {
        py::gil_scoped_release nogil;
        scene = audiozoom::make_scene(hz, s);
    }
    py::array_t<double> centre(static_cast<py::ssize_t>(scene.centre.size()));
    std::memcpy(centre.mutable_data(), scene.centre.data(), scene.centre.size() * sizeof(double));
    return py::make_tuple(array_of(scene.stereo, Kind::int16), centre);
}

}  // namespace

PYBIND11_MODULE(audiozoom, m) {
    // Arguments are checked here, not by pybind11's casters; the docstrings
    // carry the Python signatures.
    py::options options;
    options.disable_function_signatures();
    m.doc() = R"(Tovelin AudioZoom for NumPy: the bit-exact fixed-point stereo audio zoom.

As the zoom position rises above 1.0, the sound common to both channels (a
source in front, the centre) is brought forward and the ambience pushed back:
centre gain 1.1 -> 4.0 and ambient gain 1.0 -> 0.0, linear between zoom 1.1
and zoom_max. The output is the library's own, bit for bit.

Samples are NumPy arrays of shape (frames, 2), one row per frame, left then
right: int16, or float32/float64 at full scale 1.0 (converted as the audiozoom
tool converts float files: x * 32768 rounded to nearest, ties to even, clipped
to 16 bits). Results have the input's dtype.

    import audiozoom
    y = audiozoom.zoom(x, 48000, 2.5)                      # whole signal, aligned
    y = audiozoom.zoom(x, 48000, [(0, 1), (4, 3), (10, 1.5)], zoom_max=3)
    with audiozoom.AudioZoom(rate=48000, zoom_max=4.0) as az:
        for block in blocks:                               # any block lengths
            out = az.process(block, zoom=2.0)              # delayed by az.latency
        tail = az.drain()

Rules: rates 16000, 22050, 24000, 32000, 44100 and 48000 Hz; zoom_max from
1.2 to 1000; positions from 0 to zoom_max. Only one AudioZoom may be open in a
process at a time (the library keeps process-wide filter memories); a second
raises RuntimeError. Processing releases the GIL.)";

    py::class_<Stream>(m, "AudioZoom", R"(A zoomed stereo stream, block by block.

AudioZoom(rate=48000, zoom_max=4.0, mode='constant_latency')

rate: sampling rate in Hz, one of audiozoom.rates.
zoom_max: position of the full effect (centre x4.0, ambience x0), 1.2 to 1000.
mode: 'constant_latency' (default): always processed and delayed by exactly
    latency_frames (768) frames; positions up to 1.0 are sent to the library
    as the lowest processed position (about neutral), so moving the zoom
    across 1.0 neither clicks nor shifts time.
    'pass_through': positions up to 1.0 pass the audio through untouched and
    undelayed (latency 0); when processing resumes the stream restarts, so no
    audio from before the pause comes out.

The position starts at 1.0. Use it as a context manager, or call close(), to
free the process's one instance. Raises ValueError for a rate or zoom_max
outside the rules, TypeError for values of the wrong type, RuntimeError while
another AudioZoom is open.)")
        .def(py::init<py::handle, py::handle, const std::string &>(), py::arg("rate") = 48000,
             py::arg("zoom_max") = 4.0, py::arg("mode") = "constant_latency",
             "AudioZoom(rate=48000, zoom_max=4.0, mode='constant_latency')\n\nSee help(AudioZoom).")
        .def("process", &Stream::process, py::arg("block"), py::arg("zoom") = py::none(),
             R"(process(block, zoom=None) -> numpy.ndarray

Zoom the next block of the stream and return the same number of frames.

block: (frames, 2) array, int16 or float32/float64 (full scale 1.0), any
    number of frames (also 0). The output does not depend on how the stream is
    cut into blocks at a constant position.
zoom: new position (0..zoom_max) from this block on; None keeps the current one.

Returns a (frames, 2) array of block's dtype, delayed by latency frames.)")
        .def("drain", &Stream::drain, py::arg("dtype") = py::dtype::of<int16_t>(),
             R"(drain(dtype=numpy.int16) -> numpy.ndarray

End of stream: return the latency frames still held inside.

Feeds latency frames of silence; the output they push out ends the stream.
Dropping the first latency output frames and appending this tail gives an
output aligned with, and as long as, the input. dtype: int16 (default),
float32 or float64.)")
        .def("reset", &Stream::reset,
             R"(reset()

Restart the stream (flush or seek): everything held inside is dropped,
the filter memories are cleared, and the output starts again as a new
stream's (512 zero frames first).)")
        .def("close", &Stream::close,
             "close()\n\nFree the instance, so that another AudioZoom may be opened. Further calls raise "
             "ValueError; closing twice is allowed.")
        .def("__enter__", [](py::object self) { return self; }, "Returns the stream itself.")
        .def("__exit__", [](Stream &s, py::args) { s.close(); }, "Closes the stream.")
        .def_property("zoom", &Stream::zoom, &Stream::set_zoom,
                      "Current position, 0..zoom_max; setting it takes effect from the next block.")
        .def_property("zoom_max", &Stream::zoom_max, &Stream::set_zoom_max,
                      "Position of the full effect, 1.2..1000; setting it changes the gains from "
                      "the next block without a restart (a position above it is lowered to it).")
        .def_property_readonly("rate", &Stream::rate, "Sampling rate in Hz.")
        .def_property_readonly("latency", &Stream::latency,
                               "Delay of the output behind the input, in frames: latency_frames "
                               "(768), or 0 while a pass_through stream is at 1.0 or below.")
        .def_property_readonly("mode", &Stream::mode, "'constant_latency' or 'pass_through'.")
        .def_property_readonly("closed", &Stream::closed, "True after close().")
        .def("__repr__", &Stream::repr, "The rate, position, zoom_max and mode.");

    m.def("zoom", &zoom_signal, py::arg("x"), py::arg("rate"), py::arg("zoom"),
          py::arg("zoom_max") = 4.0,
          R"(zoom(x, rate, zoom, zoom_max=4.0) -> numpy.ndarray

Zoom a whole stereo signal; the result is aligned with x and as long.

x: (frames, 2) array, int16 or float32/float64 (full scale 1.0).
rate: sampling rate in Hz, one of audiozoom.rates.
zoom: a position (0..zoom_max), or keyframes [(time_s, zoom), ...] with times
    in seconds, non-negative and strictly increasing, linear between them and
    held before the first and after the last (also as the audiozoom tool's
    text "T:Z,T:Z,..."). The position is sampled once per 256-frame call.
zoom_max: position of the full effect, 1.2 to 1000.

Exactly the audiozoom tool's output for the same input and options: the
library's latency is compensated; a signal whose positions never rise above
1.0 is returned unchanged, otherwise positions up to 1.0 are processed at the
lowest processed position. Returns an array of x's dtype. It uses the
process's one instance: RuntimeError while an AudioZoom is open.)");

    m.def("zoom_gains", &zoom_gains, py::arg("zoom"), py::arg("zoom_max") = 4.0,
          R"(zoom_gains(zoom, zoom_max=4.0) -> (centre_gain, ambient_gain)

The library's gains at a position.

The zoom law: centre 1.1 -> 4.0 and ambience 1.0 -> 0.0, linear between zoom
1.1 and zoom_max, in the library's single-precision arithmetic. Positions up
to 1.0 give the gains of the lowest processed position, as an AudioZoom in
constant-latency mode applies them.)");

    m.def("band_edges", &band_edges, py::arg("rate"),
          R"(band_edges(rate) -> numpy.ndarray

The separation's frequency bands at a rate, as the library selects them.

Returns the band edges as bin indices of the 512-point spectrum (int32,
band_count + 1 values from 0 to 257): band b covers bins edge[b] <= k <
edge[b + 1]; bin k lies at k * rate / 512 Hz. 38 bands at 44100 and 48000 Hz,
37 at the lower rates.)");

    m.def("separation_gains", &separation_gains, py::arg("x"), py::arg("rate"),
          R"(separation_gains(x, rate) -> numpy.ndarray

The direct/ambient separation's per-band gain over time for a signal.

x: (frames, 2) array, int16 or float32/float64; rate: one of audiozoom.rates.
Runs the library's centre analysis over x, one 256-frame block at a time (a
partial last block is ignored), and returns a (blocks, bands) float64 array:
row t is the gain (0.3 for ambience .. 1 for a common source) by which the
separation weighted the channel mean in each band of the frame ending with
block t. NaN marks a band that was silent in that frame. The gain does not
depend on the zoom position.)");

    m.def("demo_scene", &demo_scene, py::arg("rate") = 48000, py::arg("seconds") = 6.0,
          R"(demo_scene(rate=48000, seconds=6.0) -> (stereo, centre)

The audiozoom tool's demo scene.

stereo: (frames, 2) int16, a voice-like source centred (identical in both
channels, peak 0.2 of full scale) plus independent low-passed noise in each
channel (about -32 dBFS). centre: the source alone, float64 at full scale 1.0.
Seeded: the same scene every time.)");

    py::tuple rates(tovelin::audiozoom_rates.size());
    for (std::size_t i = 0; i < tovelin::audiozoom_rates.size(); ++i) rates[i] = tovelin::audiozoom_rates[i];
    m.attr("rates") = rates;
    m.attr("latency_frames") = AudioZoom::latency_frames;
    m.attr("zoom_max_lowest") = tovelin::zoom_max_lowest;
    m.attr("zoom_max_highest") = tovelin::zoom_max_highest;
    m.attr("lowest_processed_zoom") = tovelin::lowest_processed_zoom;
    m.attr("__version__") = AZ_VERSION_STRING;
}
