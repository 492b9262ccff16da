// signals.cpp - whole signals through the tool's schedule and runner, the
// zoom law, and the separation observed on a private instance.
#include "signals.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "arguments.h"
#include "centre_measure.h"
#include "demo_scene.h"
#include "errors.h"
#include "keyframes.h"
#include "runner.h"
#include "tovelin_audiozoom.hpp"

namespace azpy {

using tovelin::AudioZoom;

namespace {

// A zoom argument in the tool's --zoom syntax: a number, keyframes
// [(time_s, zoom), ...], or that text itself.
std::string zoom_text(py::handle zoom) {
    if (py::isinstance<py::str>(zoom)) return py::cast<std::string>(zoom);
    if (!py::isinstance<py::sequence>(zoom) && !py::isinstance<py::array>(zoom))
        return format_number(to_number(zoom, "zoom"));
    std::string text;
    for (py::handle key : py::iter(zoom)) {
        if (py::isinstance<py::str>(key) ||
            !(py::isinstance<py::sequence>(key) || py::isinstance<py::array>(key)) ||
            py::len(key) != 2)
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
        if (const auto at = msg.find("--zoom-max"); at != std::string::npos)
            msg.replace(at, 10, "zoom_max");
        throw py::value_error(msg);
    }
}

struct InstanceDeleter {
    void operator()(AudioZoomInstance *inst) const { Orvalis_AudioZoom_DeInit(inst); }
};

}  // namespace

py::array zoom_signal(py::handle x, py::handle rate, py::handle zoom, py::handle zoom_max) {
    const Block b = check_block(x, "x");
    const int hz = to_rate(rate);
    const float m = to_zoom_max(zoom_max);
    const audiozoom::ZoomSchedule schedule = schedule_of(zoom, m);
    const std::vector<int16_t> in = pcm16_of(b, "x");
    // As the tool: a stream with a position above 1.0 keeps one latency
    // throughout; one that never rises above 1.0 is copied unchanged.
    const std::unique_ptr<AudioZoom> az = make_audiozoom(
        hz, m,
        schedule.processed() ? AudioZoom::Mode::constant_latency : AudioZoom::Mode::pass_through);
    std::vector<int16_t> out;
    out.reserve(in.size() + 2 * AudioZoom::latency_frames);
    audiozoom::ZoomRunner runner(*az, schedule, true);
    // Pieces of the library's largest call, without the GIL, with the
    // signals checked between them: Ctrl-C stops a long signal within a
    // piece. The runner's output does not depend on how its input is cut.
    const std::size_t piece = 2 * AudioZoom::max_frames_per_call;
    for (std::size_t done = 0; done < in.size(); done += piece) {
        {
            py::gil_scoped_release nogil;
            runner.feed(std::span(in).subspan(done, std::min(piece, in.size() - done)), out);
        }
        check_signals();
    }
    {
        py::gil_scoped_release nogil;
        runner.finish(out);
    }
    return array_of(out, b.kind);
}

py::tuple zoom_gains(py::handle zoom, py::handle zoom_max) {
    const float m = to_zoom_max(zoom_max);
    const float z = tovelin::processed_zoom(checked_zoom(to_number(zoom, "zoom"), m));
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
                const std::size_t at = 2 * (256 * blk + i);
                buf->left[i] = int32_t{pcm[at]} * 65536;  // within int32 for every int16
                buf->right[i] = int32_t{pcm[at + 1]} * 65536;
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
            diverged =
                std::memcmp(c.avg_pow_left, inst->cntr.avg_pow_left, sizeof c.avg_pow_left) ||
                std::memcmp(c.avg_pow_right, inst->cntr.avg_pow_right, sizeof c.avg_pow_right) ||
                std::memcmp(c.avg_cross_re, inst->cntr.avg_cross_re, sizeof c.avg_cross_re) ||
                std::memcmp(c.avg_cross_im, inst->cntr.avg_cross_im, sizeof c.avg_cross_im);

            for (std::size_t band = 0; band < bands; ++band) {
                double cm = 0.0, mm = 0.0;
                for (int32_t k = c.band_edges[band]; k < c.band_edges[band + 1]; ++k) {
                    const double mre =
                        (static_cast<double>(c.cpxbuf_left[k].re) + c.cpxbuf_right[k].re) / 2.0;
                    const double mim =
                        (static_cast<double>(c.cpxbuf_left[k].im) + c.cpxbuf_right[k].im) / 2.0;
                    cm += c.cpxbuf_cntr[k].re * mre + c.cpxbuf_cntr[k].im * mim;
                    mm += mre * mre + mim * mim;
                }
                g[blk * bands + band] = mm > 0.0 ? cm / mm : std::nan("");
            }
        }
    }
    if (diverged)
        throw std::runtime_error(
            "separation_gains: the copy of the frame diverged from the library's");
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

py::tuple centre_levels(py::handle y, py::handle centre, py::handle rate, bool processed) {
    const Block b = check_block(y, "y");
    const int hz = to_rate(rate);
    const auto ref = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(centre);
    if (!ref || ref.ndim() != 1) throw py::value_error("centre must be a 1-D array of samples");
    const std::vector<int16_t> pcm = pcm16_of(b, "y");
    std::vector<double> source(ref.data(), ref.data() + ref.size());
    audiozoom::Levels l{};
    {
        py::gil_scoped_release nogil;
        // As the demo: a processed output carries the centre through the
        // chain's 100 Hz high-pass; the first second is skipped.
        if (processed) source = audiozoom::filtered(source, audiozoom::butterworth_high_pass(100.0, hz));
        l = audiozoom::project(pcm, source, 0, static_cast<std::size_t>(hz));
    }
    return py::make_tuple(l.centre, l.ambience);
}

}  // namespace azpy
