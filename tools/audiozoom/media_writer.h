// media_writer.h - output through FFmpeg's encoders and muxers: video and
// other containers, and standard output.
#ifndef AUDIOZOOM_MEDIA_WRITER_H
#define AUDIOZOOM_MEDIA_WRITER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio_io.h"
#include "media.h"
#include "temp_output.h"

namespace audiozoom {

class MediaReader;

// How the zoomed audio is encoded: an FFmpeg encoder name ("aac",
// "libopus", "flac", ...) or empty for the input's codec where the
// container holds it and an encoder exists, else the container's default;
// the bit rate of a lossy codec in bit/s, or 0 for the input's (else
// kDefaultBitRate).
struct EncoderChoice {
    std::string codec;
    std::int64_t bit_rate = 0;
};
inline constexpr std::int64_t kDefaultBitRate = 192000;

// A container written by FFmpeg's muxer `muxer` ("mp4", "matroska", "wav",
// ...): the zoomed stereo audio, encoded, and, when copy_from is given,
// every other stream of that input copied packet for packet (its packets
// arrive through copy_packet), with the container's metadata, chapters and
// each stream's side data (a video's display matrix). The audio starts at
// the input audio's start time. path "-" writes to standard output
// (fragmented for MP4 and MOV, which cannot seek back there); a file is
// written beside its final name and renamed by commit().
class MediaWriter : public AudioSink, public PacketSink {
public:
    // source_codec: the codec of the input audio (for a libsndfile input,
    // the PCM or FLAC it holds). Throws Failure.
    MediaWriter(const std::string &path, const std::string &muxer, int rate,
                const MediaReader *copy_from, AVCodecID source_codec,
                std::int64_t source_bit_rate, const Tags &tags, const EncoderChoice &choice);
    ~MediaWriter() override;

    void write(std::span<const int16_t> samples) override;
    void commit(bool replace) override;
    std::string format_name() const override;
    bool lossless() const override;
    void copy_packet(AVPacket *pkt, const AVStream *from) override;

    // Input streams not copied because the container cannot hold them.
    const std::vector<std::string> &skipped() const { return skipped_; }
    int copied_streams() const { return copied_; }

private:
    void open_encoder(const std::string &muxer, int rate, AVCodecID source_codec,
                      std::int64_t source_bit_rate, const EncoderChoice &choice);
    void add_copied_streams(const AVFormatContext &in);
    void encode(std::size_t frames);  // the first frames of pending_
    void send(const AVFrame *frame);  // to the encoder; writes what comes out

    std::string path_;
    std::unique_ptr<TempOutput> temp_;
    AVFormatContext *out_ = nullptr;
    CodecContext encoder_;
    Frame frame_;
    Packet packet_;
    const MediaReader *source_;
    AVStream *audio_ = nullptr;
    std::vector<int> stream_map_;  // input stream -> output stream, -1 if not copied
    std::vector<std::string> skipped_;
    int copied_ = 0;
    std::vector<std::int16_t> pending_;  // interleaved stereo not yet encoded
    std::int64_t next_pts_ = AV_NOPTS_VALUE;  // in frames
    std::size_t frame_size_ = 0;
    bool small_last_ = false;  // the encoder takes a short last frame
    bool header_written_ = false;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_MEDIA_WRITER_H
