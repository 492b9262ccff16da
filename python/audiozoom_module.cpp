// audiozoom_module.cpp - the Python module audiozoom: the library's zoom
// effect on NumPy arrays. Streams go through tovelin::AudioZoom, the policy
// every front end follows (stream.h); whole signals go through the audiozoom
// tool's own schedule, runner (latency compensation) and 16-bit conversion
// (signals.cpp), so a signal zoomed here equals the tool's output file sample
// for sample. The library is embedded (static), as in the plug-ins: every
// object owns its working state, so any number may be open and process in
// parallel threads.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

#include "signals.h"
#include "stream.h"
#include "tovelin_audiozoom.hpp"

namespace py = pybind11;
using azpy::Stream;
using tovelin::AudioZoom;

// Runs once, when Python first imports _audiozoom, and the name must match the extension's file
// name or the import finds no entry point. Most arguments arrive as raw handles, so the bound C++
// functions convert them and raise the errors; mode and processed are the exceptions, being
// converted by pybind11 before the call.
PYBIND11_MODULE(_audiozoom, m) {
    // Arguments are checked by arguments.h, not by pybind11's casters; the docstrings
    // carry the Python signatures.
    py::options options;
    // The setting lasts as long as the options object, so it must be in force before the first def
    // below. Each method docstring opens with its signature, then "--" and a blank line, the form
    // CPython splits off as the text signature; a generated line in front would break that, so
    // keep this layout when editing.
    options.disable_function_signatures();
    // The Ctrl-C bound stated here rests on Stream::process and zoom_signal cutting their work by
    // AudioZoom::max_frames_per_call and checking signals after each piece, so text and piece size
    // must change together.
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
1.2 to 1000; positions from 0 to zoom_max. Any number of AudioZoom objects may
be open, each with its own state; processing releases the GIL, so objects used
from different threads run in parallel; Ctrl-C (KeyboardInterrupt) stops it
within 2048 frames.)";

    // Stream holds a mutex and cannot be copied, so __enter__ hands back the same Python object,
    // and __exit__ returns None so that an exception raised in the with block carries on. process
    // converts the block into its own buffer, sets the new position, then zooms that buffer in
    // place piece by piece; the caller's array is not written. The lock is taken per piece, not
    // per call, so one stream should be fed by one thread at a time. drain sizes its tail from the
    // current latency: 768 frames make 1536 samples.
    py::class_<Stream>(m, "AudioZoom", R"(A zoomed stereo stream, block by block.

rate: sampling rate in Hz, one of audiozoom.rates.
zoom_max: position of the full effect (centre x4.0, ambience x0), 1.2 to 1000.
mode: 'constant_latency' (default): always processed and delayed by exactly
    latency_frames (768) frames, also at positions up to 1.0, so moving the
    zoom across 1.0 neither clicks nor shifts time.
    'pass_through': positions up to 1.0 pass the audio through untouched and
    undelayed (latency 0); when processing resumes the stream restarts, so no
    audio from before the pause comes out.
Processed positions below the law's start 1.1 are sent to the library as 1.1
(close to neutral), so the gains stay within the law's range.

The position starts at 1.0. Use it as a context manager, or call close(), to
free its instance at once. Raises ValueError for a rate or zoom_max outside
the rules, TypeError for values of the wrong type.)")
        .def(py::init<py::handle, py::handle, const std::string &>(), py::arg("rate") = 48000,
             py::arg("zoom_max") = 4.0, py::arg("mode") = "constant_latency",
             "__init__(self, rate=48000, zoom_max=4.0, mode='constant_latency')\n--\n\nSee help(AudioZoom).")
        .def("process", &Stream::process, py::arg("block"), py::arg("zoom") = py::none(),
             R"(process(self, block, zoom=None)
--

Zoom the next block of the stream and return the same number of frames.

block: (frames, 2) array, int16 or float32/float64 (full scale 1.0), any
    number of frames (also 0). The output does not depend on how the stream is
    cut into blocks at a constant position.
zoom: new position (0..zoom_max) from this block on; None keeps the current one.

Returns a (frames, 2) array of block's dtype, delayed by latency frames.)")
        .def("drain", &Stream::drain, py::arg("dtype") = "int16",
             R"(drain(self, dtype='int16')
--

End of stream: return the latency frames still held inside.

Feeds latency frames of silence; the output they push out ends the stream.
Dropping the first latency output frames and appending this tail gives an
output aligned with, and as long as, the input. dtype: int16 (default),
float32 or float64.)")
        .def("reset", &Stream::reset,
             R"(reset(self)
--

Restart the stream (flush or seek): everything held inside is dropped,
the filter memories are cleared, and the output starts again as a new
stream's (512 zero frames first).)")
        .def("close", &Stream::close,
             R"(close(self)
--

Free the instance now (it is also freed with the object). Further calls
raise ValueError; closing twice is allowed.)")
        .def("__enter__", [](py::object self) { return self; }, "__enter__(self)\n--\n\nReturns the stream itself.")
        .def("__exit__", [](Stream &s, py::args) { s.close(); }, "__exit__(self, *exc_info)\n--\n\nCloses the stream.")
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
        .def("__repr__", &Stream::repr, "__repr__(self)\n--\n\nThe rate, position, zoom_max and mode.");

    // zoom_signal checks zoom_max before the positions, because the schedule is parsed against it.
    // Numbers and keyframes are first turned into the tool's text form, so a single parser judges
    // them all; [(0, 1), (4, 3)] stands at 2.0 after two seconds. The schedule then picks the
    // mode: constant_latency if it needs processing, otherwise pass_through. The runner is fed
    // piece by piece, and finish must come last to complete the output.
    m.def("zoom", &azpy::zoom_signal, py::arg("x"), py::arg("rate"), py::arg("zoom"),
          py::arg("zoom_max") = 4.0,
          R"(zoom(x, rate, zoom, zoom_max=4.0)
--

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
1.0 is returned unchanged, otherwise positions below 1.1 are processed as
1.1. Returns an array of x's dtype. Releases the GIL: calls from different
threads run in parallel.)");

    // The position is checked against zoom_max first and only then passed through processed_zoom,
    // the step that applies the 1.1 floor. By the law below, with zoom_max 4.0 the position 2.55
    // is halfway, (2.55 - 1.1) / 2.9 = 0.5, which gives about 2.55 for the centre and 0.5 for the
    // ambience.
    m.def("zoom_gains", &azpy::zoom_gains, py::arg("zoom"), py::arg("zoom_max") = 4.0,
          R"(zoom_gains(zoom, zoom_max=4.0)
--

The library's gains at a position: (centre_gain, ambient_gain).

The zoom law: centre 1.1 -> 4.0 and ambience 1.0 -> 0.0, linear between zoom
1.1 and zoom_max, in the library's single-precision arithmetic. Positions
below 1.1 give the gains of 1.1, as a processed stream applies them.)");

    // Needs no zoom instance: band_edges runs the separation's own init on a temporary state and
    // copies the edges into a NumPy array before that state is freed. The extra value closes the
    // last band, so 38 bands give 39 edges. At 48000 Hz bin 10 lies at 10 * 48000 / 512 = 937.5
    // Hz.
    m.def("band_edges", &azpy::band_edges, py::arg("rate"),
          R"(band_edges(rate)
--

The separation's frequency bands at a rate, as the library selects them.

Returns the band edges as bin indices of the 512-point spectrum (int32,
band_count + 1 values from 0 to 257): band b covers bins edge[b] <= k <
edge[b + 1]; bin k lies at k * rate / 512 Hz. 38 bands at 44100 and 48000 Hz,
37 at the lower rates.)");

    // Each block runs through the real centre frame and through a copy of the state taken just
    // before it; if their band averages differ in any bit, the loop stops and RuntimeError is
    // raised instead of returning gains. A band whose centre spectrum is half the channel mean
    // gives cm / mm = 0.5. 1000 frames make 3 rows and leave 232 frames unused; fewer than 256
    // frames make none.
    m.def("separation_gains", &azpy::separation_gains, py::arg("x"), py::arg("rate"),
          R"(separation_gains(x, rate)
--

The direct/ambient separation's per-band gain over time for a signal.

x: (frames, 2) array, int16 or float32/float64; rate: one of audiozoom.rates.
Runs the library's centre analysis over x, one 256-frame block at a time (a
partial last block is ignored), and returns a (blocks, bands) float64 array:
row t is the gain (0.3 for ambience .. 1 for a common source) by which the
separation weighted the channel mean in each band of the frame ending with
block t. NaN marks a band that was silent in that frame. The gain does not
depend on the zoom position.)");

    // seconds must lie above 0 and at most 600; the test is written so that NaN fails it too. The
    // scene is computed without the GIL, and the arrays are built once it is held again.
    m.def("demo_scene", &azpy::demo_scene, py::arg("rate") = 48000, py::arg("seconds") = 6.0,
          R"(demo_scene(rate=48000, seconds=6.0)
--

The audiozoom tool's demo scene: (stereo, centre).

stereo: (frames, 2) int16, a voice-like source centred (identical in both
channels, peak 0.2 of full scale) plus independent low-passed noise in each
channel (about -32 dBFS). centre: the source alone, float64 at full scale 1.0.
Seeded: the same scene every time.)");

    // processed has no default because the caller must say how y was made: it decides whether the
    // source is high-passed before the projection. The skip is rate frames, 48000 at 48000 Hz, so
    // y has to be longer than a second to be measured. Since these are energies, doubling the
    // amplitude multiplies them by 4, or about 6.02 dB.
    m.def("centre_levels", &azpy::centre_levels, py::arg("y"), py::arg("centre"), py::arg("rate"),
          py::arg("processed"),
          R"(centre_levels(y, centre, rate, processed)
--

The audiozoom demo's measurement of what a zoom did to a known centre:
(centre_energy, ambience_energy).

y: (frames, 2) array (int16, or float at full scale 1.0), a zoomed signal
aligned with centre (as zoom() returns it); centre: the centred source alone,
1-D, full scale 1.0 (demo_scene's second result). Each channel's
least-squares projection on the source is its centre, the residual its
ambience; energies in 16-bit sample units summed over both channels, the
first second skipped. processed: y went through the library (a position
above 1.0), so the source is sought as the chain's 100 Hz high-pass shapes it.
Level changes are ratios of these energies, e.g. 10 * log10(c / c_input).)");

    // A new tuple has empty slots, so the loop must fill every one before the tuple is published
    // as an attribute.
    py::tuple rates(tovelin::audiozoom_rates.size());
    for (std::size_t i = 0; i < tovelin::audiozoom_rates.size(); ++i)
        rates[i] = tovelin::audiozoom_rates[i];
    m.attr("rates") = rates;
    // Stays fixed, whereas a stream's latency property can read 0 in pass_through mode.
    m.attr("latency_frames") = AudioZoom::latency_frames;
    // A float 1.2 widened directly would show as 1.2000000476837158 in Python; the limits go
    // through decimal_of, as the stream's zoom and zoom_max getters do.
    m.attr("zoom_max_lowest") = azpy::decimal_of(tovelin::zoom_max_lowest);
    m.attr("zoom_max_highest") = azpy::decimal_of(tovelin::zoom_max_highest);
    m.attr("zoom_law_start") = azpy::decimal_of(tovelin::zoom_law_start);
    m.attr("__version__") = AZ_VERSION_STRING;
}
