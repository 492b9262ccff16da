// stream.h - audiozoom.AudioZoom: one tovelin::AudioZoom behind a mutex, so
// that processing can run with the GIL released while other threads use the
// object (one call at a time inside the library).
#ifndef AZPY_STREAM_H
#define AZPY_STREAM_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "arguments.h"
#include "tovelin_audiozoom.hpp"

namespace azpy {

using tovelin::AudioZoom;

class Stream {
private:
    AudioZoom &open() {
        if (!az_) throw py::value_error("AudioZoom is closed");
        return *az_;
    }

    // f on the instance, with the GIL held (quick calls). The mutex is never
    // held by a thread waiting for the GIL, so this cannot deadlock.
    template <class F>
    auto with(F f) {
        const std::lock_guard lock(mutex_);
        return f(open());
    }

    // f on the instance with the GIL released (processing).
    template <class F>
    void run(F f) {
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
        // Pieces of the library's largest call, with the signals checked
        // between them: Ctrl-C stops a long block within a piece (the stream
        // then holds the part processed; reset() starts afresh).
        const std::size_t piece = AudioZoom::max_frames_per_call;
        for (std::size_t done = 0; done < b.frames; done += piece) {
            int16_t *at = pcm.data() + 2 * done;
            const std::size_t n = std::min(piece, b.frames - done);
            run([&](AudioZoom &az) { az.process_frames(at, at, n); });
            check_signals();
        }
        if (b.frames == 0) run([](AudioZoom &) {});  // a closed stream raises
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

    double zoom() {
        return with([](AudioZoom &az) { return decimal_of(az.zoom()); });
    }
    void set_zoom(py::handle zoom) {
        const double z = to_number(zoom, "zoom");
        with([&](AudioZoom &az) { az.set_zoom(checked_zoom(z, az.zoom_max())); });
    }
    double zoom_max() {
        return with([](AudioZoom &az) { return decimal_of(az.zoom_max()); });
    }
    void set_zoom_max(py::handle m) {
        const float v = to_zoom_max(m);
        with([&](AudioZoom &az) { az.set_zoom_max(v); });
    }
    int rate() {
        return with([](AudioZoom &az) { return az.rate_hz(); });
    }
    int latency() {
        return with([](AudioZoom &az) { return az.latency(); });
    }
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
        return "<audiozoom.AudioZoom rate=" + std::to_string(rate()) +
               " zoom=" + format_number(zoom()) + " zoom_max=" + format_number(zoom_max()) +
               " mode=" + mode() + ">";
    }
};

}  // namespace azpy

#endif  // AZPY_STREAM_H
