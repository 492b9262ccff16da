// media_reader.cpp - demuxing, decoding and the conversion of decoded
// samples to 16 bits.
#include "media_reader.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "errors.h"

namespace audiozoom {

namespace {

// Integer samples of n bits are normalised as libsndfile normalises the same
// PCM: x / 2^(n-1), exactly.
template <class T>
double normalised(T x) {
    // Unsigned 8-bit samples are centred on 128: 0 becomes -1.0 and 128 becomes 0. The signed
    // types divide by half their range, 32768 for 16 bits, so their lowest value is exactly -1.0.
    if constexpr (std::is_floating_point_v<T>) return static_cast<double>(x);
    else if constexpr (std::is_same_v<T, std::uint8_t>) return (x - 128) / 128.0;
    else return static_cast<double>(x) / static_cast<double>(std::uint64_t{1} << (8 * sizeof(T) - 1));
}

}  // namespace

// Opens the input, picks one audio stream, then opens its decoder. Each step needs the one before,
// and on a throw the members already set release what they own.
MediaReader::MediaReader(const std::string &path, int stream)
    : path_(path), packet_(av_packet_alloc()), frame_(av_frame_alloc()) {
    av_log_set_level(AV_LOG_QUIET);  // FFmpeg's words come in our one-line errors
    if (!packet_ || !frame_) throw Failure("out of memory");
    AVFormatContext *fc = nullptr;
    // The explicit protocol prefix keeps a file name containing a colon from being taken for a
    // URL.
    const std::string url = path == "-" ? "pipe:0" : "file:" + path;
    if (const int rc = avformat_open_input(&fc, url.c_str(), nullptr, nullptr); rc < 0)
        throw Failure(path + ": " + av_error_text(rc));
    // Ownership passes only after success, because avformat_open_input frees the context itself
    // when it fails.
    format_.reset(fc);
    // Some formats give stream parameters only in their packets. The packets read ahead here are
    // kept by FFmpeg and returned later by av_read_frame, so nothing is lost on a pipe.
    if (const int rc = avformat_find_stream_info(fc, nullptr); rc < 0)
        throw Failure(path + ": " + av_error_text(rc));

    if (stream >= 0) {
        // The range is tested before the index is used, so a number past the last stream gives the
        // same error as a stream that is not audio.
        if (stream >= static_cast<int>(fc->nb_streams) ||
            fc->streams[stream]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            throw Failure(path + ": stream " + std::to_string(stream) + " is not an audio stream");
        stream_ = stream;
    } else {
        for (unsigned i = 0; i < fc->nb_streams && stream_ < 0; ++i) {
            const AVCodecParameters *p = fc->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_AUDIO && p->ch_layout.nb_channels == 2)
                stream_ = static_cast<int>(i);
        }
        // Reached only when no stream is stereo; a negative result here means there is no audio
        // stream to decode.
        if (stream_ < 0) stream_ = av_find_best_stream(fc, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream_ < 0) throw Failure(path + ": holds no audio stream");
    }
    const AVStream *st = fc->streams[stream_];
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (codec == nullptr)
        throw Failure(path + ": no decoder for its " + avcodec_get_name(st->codecpar->codec_id) +
                      " audio");
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), st->codecpar) < 0)
        throw Failure("out of memory");
    // Tells the decoder the unit of the packet timestamps, which it needs for any timing it works
    // out itself.
    decoder_->pkt_timebase = st->time_base;
    if (const int rc = avcodec_open2(decoder_.get(), codec, nullptr); rc < 0)
        throw Failure(path + ": cannot decode its audio: " + av_error_text(rc));
    // The stream's own duration is preferred to that of the whole container, which may follow a
    // longer video. A duration of 10240 in units of 1/1024 s at 48000 Hz gives 480000 frames. With
    // neither known, frames_ stays -1.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        frames_ = av_rescale_q(st->duration, st->time_base, AVRational{1, rate()});
    else if (fc->duration > 0)
        frames_ = av_rescale_q(fc->duration, AV_TIME_BASE_Q, AVRational{1, rate()});
}

std::string MediaReader::format_name() const {
    std::string name = format_->iformat->long_name ? format_->iformat->long_name
                                                   : format_->iformat->name;
    name += std::string(", ") + avcodec_get_name(decoder_->codec_id);
    if (format_->nb_streams > 1)
        name += " (stream " + std::to_string(stream_) + " of " +
                std::to_string(format_->nb_streams) + ")";
    return name;
}

int MediaReader::source_bits() const {
    const AVCodecParameters *p = format_->streams[stream_]->codecpar;
    // The raw sample size is the real precision; the coded size, used when it is absent, can
    // include padding.
    const int bits = p->bits_per_raw_sample > 0 ? p->bits_per_raw_sample : p->bits_per_coded_sample;
    const AVCodecDescriptor *d = avcodec_descriptor_get(p->codec_id);
    const bool lossless = d != nullptr && (d->props & AV_CODEC_PROP_LOSSLESS) != 0;
    // 0 stands for a lossy source or one of 16 bits or fewer, so a 24-bit FLAC returns 24 and a
    // 16-bit one returns 0.
    return lossless && bits > 16 ? bits : 0;
}

std::int64_t MediaReader::bit_rate() const {
    return format_->streams[stream_]->codecpar->bit_rate;
}

Tags MediaReader::tags() const {
    Tags tags;
    const AVDictionaryEntry *e = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // back continues after it.
    while ((e = av_dict_get(format_->metadata, "", e, AV_DICT_IGNORE_SUFFIX)) != nullptr)
        tags.emplace_back(e->key, e->value);
    return tags;
}

// Converts one decoded frame and adds it to the end of decoded_, where read() picks it up.
void MediaReader::append(const AVFrame &f) {
    // Only the first frame sets the start. A timestamp of 23 in units of 1/1000 s at 48000 Hz
    // becomes 1104 frames; without one the stream's start time is used, then 0.
    if (!started_) {
        started_ = true;
        const std::int64_t pts = f.best_effort_timestamp;
        const AVStream *st = format_->streams[stream_];
        const std::int64_t at = pts != AV_NOPTS_VALUE            ? pts
                                : st->start_time != AV_NOPTS_VALUE ? st->start_time
                                                                   : 0;
        start_ = av_rescale_q(at, st->time_base, AVRational{1, rate()});
    }
    const int ch = channels();
    if (f.ch_layout.nb_channels != ch || f.sample_rate != rate())
        throw Failure(path_ + ": the audio changes its rate or channels mid-stream");
    const std::size_t frames = static_cast<std::size_t>(f.nb_samples);
    const std::size_t at = decoded_.size(), chans = static_cast<std::size_t>(ch);
    decoded_.resize(at + frames * chans);
    // Taken after the resize, which may move the buffer.
    std::int16_t *dst = decoded_.data() + at;
    const auto fmt = static_cast<AVSampleFormat>(f.format);
    const bool planar = av_sample_fmt_is_planar(fmt) != 0;
    // Sample (frame i, channel c) from plane c or the one interleaved plane.
    auto convert = [&](auto type_tag) {
        using T = decltype(type_tag);
        // For stereo, frame 3 of channel 1 is element 3 of plane 1 when planar, and element 1 + 3
        // * 2 = 7 of plane 0 when interleaved. The argument serves only to carry the sample type.
        for (std::size_t c = 0; c < chans; ++c) {
            const T *src = reinterpret_cast<const T *>(f.extended_data[planar ? c : 0]);
            const std::size_t step = planar ? 1 : chans, first = planar ? 0 : c;
            for (std::size_t i = 0; i < frames; ++i)
                dst[i * chans + c] = to_pcm16(normalised(src[first + i * step]));
        }
    };
    // Folding planar formats onto their packed twins leaves one case per sample type; the planar
    // flag above handles the layout.
    switch (av_get_packed_sample_fmt(fmt)) {
    case AV_SAMPLE_FMT_U8: convert(std::uint8_t{}); break;
    case AV_SAMPLE_FMT_S16: convert(std::int16_t{}); break;
    case AV_SAMPLE_FMT_S32: convert(std::int32_t{}); break;
    case AV_SAMPLE_FMT_S64: convert(std::int64_t{}); break;
    case AV_SAMPLE_FMT_FLT: convert(float{}); break;
    case AV_SAMPLE_FMT_DBL: convert(double{}); break;
    default: throw Failure(path_ + ": decoded samples in a format the tool does not know");
    }
}

void MediaReader::drain() {
    for (;;) {
        const int rc = avcodec_receive_frame(decoder_.get(), frame_.get());
        // Neither code is a failure: the first asks for another packet, the second says the
        // decoder is fully flushed.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        if (rc < 0) throw Failure(path_ + ": cannot decode its audio: " + av_error_text(rc));
        append(*frame_);
        av_frame_unref(frame_.get());
    }
}

void MediaReader::pump() {
    const int rc = av_read_frame(format_.get(), packet_.get());
    if (rc == AVERROR_EOF) {
        // A null packet puts the decoder into flushing mode, so drain() also gets the frames it
        // was holding back. Without it the end of the audio could be missing.
        avcodec_send_packet(decoder_.get(), nullptr);
        drain();
        eof_ = true;
        return;
    }
    if (rc < 0) throw Failure(path_ + ": " + av_error_text(rc));
    AVPacket *pkt = packet_.get();
    if (pkt->stream_index == stream_) {
        const int sent = avcodec_send_packet(decoder_.get(), pkt);
        // Released before the result is tested, so the packet is let go on the error path too.
        av_packet_unref(pkt);
        if (sent < 0) throw Failure(path_ + ": cannot decode its audio: " + av_error_text(sent));
        // Emptying the decoder after each packet leaves it ready to accept the next one.
        drain();
    } else {
        if (sink_ != nullptr) sink_->copy_packet(pkt, format_->streams[pkt->stream_index]);
        // Does no harm if the sink has taken the data, as the packet is then blank.
        av_packet_unref(pkt);
    }
}

std::size_t MediaReader::read(std::span<int16_t> out) {
    const std::size_t ch = static_cast<std::size_t>(channels());
    // Rounded down to whole frames: room for 5 samples in stereo asks for 4.
    const std::size_t want = out.size() / ch * ch;
    // Samples handed out by the last call are dropped here, so decoded_ holds only what is still
    // unread plus what this call decodes.
    decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(offset_));
    offset_ = 0;
    while (decoded_.size() - offset_ < want && !eof_) pump();
    // Fewer than asked happens only at the end of the input. Because pump() runs inside this call,
    // the sink receives its packets while audio is being read.
    const std::size_t n = std::min(want, decoded_.size() - offset_);
    std::copy_n(decoded_.begin() + static_cast<std::ptrdiff_t>(offset_), n, out.begin());
    offset_ += n;
    return n / ch;
}

}  // namespace audiozoom
