// signals.h - whole signals: the tool's zoom, the zoom law, and what the
// separation does with a signal (its bands, its gains) for the figures.
#ifndef AZPY_SIGNALS_H
#define AZPY_SIGNALS_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace azpy {

namespace py = pybind11;

// audiozoom.zoom(x, rate, zoom, zoom_max): the tool's output for x.
py::array zoom_signal(py::handle x, py::handle rate, py::handle zoom, py::handle zoom_max);
// audiozoom.zoom_gains(zoom, zoom_max): (centre, ambient) gain.
py::tuple zoom_gains(py::handle zoom, py::handle zoom_max);
// audiozoom.band_edges(rate): the separation's band edges in bins.
py::array band_edges(py::handle rate);
// audiozoom.separation_gains(x, rate): (blocks, bands) gains.
py::array separation_gains(py::handle x, py::handle rate);
// audiozoom.demo_scene(rate, seconds): (stereo, centre).
py::tuple demo_scene(py::handle rate, py::handle seconds);
// audiozoom.centre_levels(y, centre, rate, processed): the demo's measurement.
py::tuple centre_levels(py::handle y, py::handle centre, py::handle rate, bool processed);

}  // namespace azpy

#endif  // AZPY_SIGNALS_H
