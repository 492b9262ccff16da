// media.h - FFmpeg's libraries for the tool: owners of their objects, and
// their error text.
#ifndef AUDIOZOOM_MEDIA_H
#define AUDIOZOOM_MEDIA_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <string>

namespace audiozoom {

struct FormatInputCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecContextFree {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct SwrFree {
    void operator()(SwrContext *s) const { swr_free(&s); }
};
using FormatInput = std::unique_ptr<AVFormatContext, FormatInputCloser>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Resampler = std::unique_ptr<SwrContext, SwrFree>;

// FFmpeg's words for an error code.
inline std::string av_error_text(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// Receives the packets of the streams that are copied, not decoded.
class PacketSink {
public:
    virtual ~PacketSink() = default;
    // pkt belongs to stream `from` of the input; the sink may take its data.
    virtual void copy_packet(AVPacket *pkt, const AVStream *from) = 0;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_MEDIA_H
