// A C++ program built against the installed package with the compiler's
// default standard: the RAII wrapper from the prefix's include directory
// zooms a short stereo tone from a std::vector into a std::array and drains
// the held frames; the stream starts with 512 zero frames and carries signal
// after the latency.
#include <array>
#include <cstdio>
#include <vector>

#include "tovelin_audiozoom.hpp"

int main() {
    constexpr std::size_t frames = 2048;
    std::vector<int16_t> in(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const int phase = static_cast<int>(i % 64);
        in[2 * i] = in[2 * i + 1] = static_cast<int16_t>((phase < 32 ? phase : 64 - phase) * 400 - 6400);
    }
    std::array<int16_t, 2 * frames> out{};
    std::array<int16_t, 2 * tovelin::AudioZoom::latency_frames> tail{};
    try {
        tovelin::AudioZoom zoom(48000, 4.0f);
        zoom.set_zoom(2.0f);
        zoom.process(in, out);
        zoom.drain(tail);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (std::size_t i = 0; i < 2 * 512; ++i)
        if (out[i] != 0) return 2;
    std::size_t nonzero = 0;
    for (std::size_t i = 2 * tovelin::AudioZoom::latency_frames; i < out.size(); ++i) nonzero += out[i] != 0;
    if (nonzero < frames) return 3;
    std::printf("zoomed %zu frames from C++ (__cplusplus %ld)\n", frames, static_cast<long>(__cplusplus));
    return 0;
}
