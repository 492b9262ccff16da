// rate_converter.cpp - libswresample behind RateConverter.
#include "rate_converter.h"

#include <cstdlib>

#include "errors.h"

namespace audiozoom {

// Chooses a supported rate and converts stereo audio to it through one libswresample context. The
// context keeps filter state between calls, so blocks go through convert() in stream order and
// flush() comes last.
int nearest_supported_rate(int rate) {
    int best = 0;
    // Ascending order with <= gives ties to the higher rate: 28000 is 4000 from both 24000 and
    // 32000, and 32000 wins.
    for (int r : {16000, 22050, 24000, 32000, 44100, 48000})
        if (best == 0 || std::abs(r - rate) <= std::abs(best - rate)) best = r;
    return best;
}

RateConverter::RateConverter(int from_hz, int to_hz) {
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, 2);
    SwrContext *s = nullptr;
    if (swr_alloc_set_opts2(&s, &stereo, AV_SAMPLE_FMT_S16, to_hz, &stereo, AV_SAMPLE_FMT_S16,
                            from_hz, 0, nullptr) < 0 ||
        swr_init(s) < 0) {
        // swr_ does not own the context yet, so it must be freed before the throw.
        swr_free(&s);
        throw Failure("cannot resample " + std::to_string(from_hz) + " Hz to " +
                      std::to_string(to_hz) + " Hz");
    }
    swr_.reset(s);
}

void RateConverter::run(const std::int16_t *in, int frames, std::vector<std::int16_t> &out) {
    // An upper bound that counts buffered input; out grows by it and is then trimmed to what was
    // produced.
    const int room = swr_get_out_samples(swr_.get(), frames);
    if (room <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + 2 * static_cast<std::size_t>(room));
    std::uint8_t *dst = reinterpret_cast<std::uint8_t *>(out.data() + at);
    const std::uint8_t *src = reinterpret_cast<const std::uint8_t *>(in);
    const int got = swr_convert(swr_.get(), &dst, room, in ? &src : nullptr, frames);
    if (got < 0) throw Failure("resampling failed: " + av_error_text(got));
    out.resize(at + 2 * static_cast<std::size_t>(got));
}

void RateConverter::convert(std::span<const std::int16_t> in, std::vector<std::int16_t> &out) {
    // An empty span may have a null data(), which run() would pass on as end of input.
    if (!in.empty()) run(in.data(), static_cast<int>(in.size() / 2), out);
}

void RateConverter::flush(std::vector<std::int16_t> &out) { run(nullptr, 0, out); }

}  // namespace audiozoom
