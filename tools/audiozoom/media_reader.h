// media_reader.h - input through FFmpeg's demuxers and decoders: video and
// other containers, and standard input.
#ifndef AUDIOZOOM_MEDIA_READER_H
#define AUDIOZOOM_MEDIA_READER_H

#include <cstdint>
#include <string>
#include <vector>

#include "audio_io.h"
#include "media.h"

namespace audiozoom {

// One audio stream of a container, decoded to interleaved 16-bit frames by
// the rule of pcm16.h. The packets of every other stream go, in file order,
// to the packet sink, if one is set.
class MediaReader : public AudioSource {
public:
    // path "-" reads standard input. stream: the index of the audio stream
    // to decode, or -1 for the first stereo audio stream (else the first
    // audio stream, which check_input then refuses with its channel count).
    // Throws Failure with FFmpeg's message.
    MediaReader(const std::string &path, int stream);

    int rate() const override { return decoder_->sample_rate; }
    int channels() const override { return decoder_->ch_layout.nb_channels; }
    // The container's estimate (never certain), or -1.
    std::int64_t frames() const override { return frames_; }
    std::string format_name() const override;
    int source_bits() const override;
    Tags tags() const override;
    std::size_t read(std::span<int16_t> out) override;

    void set_packet_sink(PacketSink *sink) { sink_ = sink; }
    const AVFormatContext *format() const { return format_.get(); }
    int audio_stream() const { return stream_; }
    AVCodecID codec() const { return decoder_->codec_id; }
    std::int64_t bit_rate() const;
    // The input's audio start, in frames (1 / rate()); valid once read()
    // has returned frames.
    std::int64_t start_frames() const { return start_; }

private:
    void pump();     // reads one packet and routes it
    void drain();    // takes the decoder's pending frames
    void append(const AVFrame &frame);

    std::string path_;
    FormatInput format_;
    CodecContext decoder_;
    Packet packet_;
    Frame frame_;
    int stream_ = -1;
    std::int64_t frames_ = -1, start_ = 0;
    bool started_ = false, eof_ = false;
    PacketSink *sink_ = nullptr;
    std::vector<std::int16_t> decoded_;  // interleaved, from offset_ on
    std::size_t offset_ = 0;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_MEDIA_READER_H
