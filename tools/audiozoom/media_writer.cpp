// media_writer.cpp - encoding the zoomed audio and muxing it with the
// streams copied from the input.
#include "media_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "errors.h"
#include "media_reader.h"

namespace audiozoom {

namespace {

// Muxers of the sound-file types: their own codec (16-bit PCM where they
// hold PCM), as the libsndfile output writes them. Every other muxer
// (MP4, MOV, Matroska, ...) takes the input's codec where it can.
bool is_sound_muxer(std::string_view m) {
    // The whole name must match, so a muxer outside this list goes through the choice by source
    // codec in open_encoder().
    for (std::string_view s : {"wav", "aiff", "au", "caf", "w64", "flac", "ogg", "opus", "mp3"})
        if (m == s) return true;
    return false;
}

bool is_pcm(AVCodecID id) {
    const AVCodecDescriptor *d = avcodec_descriptor_get(id);
    // Matching the prefix covers every sample size and byte order at once; an id without a
    // descriptor counts as not PCM.
    return d != nullptr && std::string_view(d->name).starts_with("pcm_");
}

bool is_lossless(AVCodecID id) {
    const AVCodecDescriptor *d = avcodec_descriptor_get(id);
    // An unknown codec counts as lossy, so open_encoder() gives it a bit rate.
    return d != nullptr && (d->props & AV_CODEC_PROP_LOSSLESS) != 0;
}

// The sample format the encoder is fed in, preferring those that hold 16-bit
// samples exactly (all of these do).
AVSampleFormat pick_sample_format(const AVCodec &codec) {
    // A null list means the encoder does not state its formats; 16-bit samples are then tried, and
    // avcodec_open2 has the last word.
    if (codec.sample_fmts == nullptr) return AV_SAMPLE_FMT_S16;
    // The outer loop runs over this list, so its order decides and not the encoder's: one that
    // names S32 before S16 is still fed S16.
    for (AVSampleFormat want : {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S32,
                                AV_SAMPLE_FMT_S32P, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_FLTP})
        for (const AVSampleFormat *f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == want) return want;
    // open_encoder() turns this into an error, so fill_frame() sees only the formats listed above.
    return AV_SAMPLE_FMT_NONE;
}

// Interleaved stereo 16-bit frames into an encoder frame of its format;
// every conversion is exact (x * 2^16, x / 2^15).
void fill_frame(AVFrame &f, const std::int16_t *src, std::size_t frames) {
    const auto fmt = static_cast<AVSampleFormat>(f.format);
    const bool planar = av_sample_fmt_is_planar(fmt) != 0;
    // The destination type follows from what the conversion returns, so each case below needs only
    // its arithmetic.
    auto store = [&](auto convert) {
        using T = decltype(convert(std::int16_t{}));
        for (std::size_t c = 0; c < 2; ++c) {
            T *d = reinterpret_cast<T *>(f.extended_data[planar ? c : 0]);
            const std::size_t step = planar ? 1 : 2, first = planar ? 0 : c;
            // The source is always read as interleaved stereo. Planar output puts frame i at d[i]
            // of plane c, packed output at d[c + 2 * i] of the one plane.
            for (std::size_t i = 0; i < frames; ++i) d[first + i * step] = convert(src[2 * i + c]);
        }
    };
    switch (av_get_packed_sample_fmt(fmt)) {
    case AV_SAMPLE_FMT_S16: store([](std::int16_t x) { return x; }); break;
    case AV_SAMPLE_FMT_S32:
        // The lowest sample, -32768, becomes -2147483648, which still fits in 32 bits.
        store([](std::int16_t x) { return static_cast<std::int32_t>(x) * 65536; });
        break;
    // Only float is left here, given what pick_sample_format() returns: 16384 becomes 0.5 and
    // -32768 becomes -1.0.
    default: store([](std::int16_t x) { return static_cast<float>(x) / 32768.0f; }); break;
    }
}

// The MP4 family of muxers, used both for fragmenting on standard output and for ruling out FLAC
// in open_encoder().
bool wants_fragments(std::string_view muxer) {
    return muxer == "mp4" || muxer == "mov" || muxer == "ipod" || muxer == "3gp";
}

}  // namespace

// The order is fixed: the encoder is opened first because the audio stream copies its parameters,
// every stream exists before the header is written, and the header comes before any packet.
MediaWriter::MediaWriter(const std::string &path, const std::string &muxer, int rate,
                         const MediaReader *copy_from, AVCodecID source_codec,
                         std::int64_t source_bit_rate, const Tags &tags,
                         const EncoderChoice &choice)
    : path_(path), frame_(av_frame_alloc()), packet_(av_packet_alloc()), source_(copy_from) {
    av_log_set_level(AV_LOG_QUIET);  // FFmpeg's words come in our one-line errors
    if (!frame_ || !packet_) throw Failure("out of memory");
    if (const int rc = avformat_alloc_output_context2(&out_, nullptr, muxer.c_str(), nullptr);
        rc < 0)
        throw Failure(path + ": " + muxer + ": " + av_error_text(rc));
    open_encoder(muxer, rate, source_codec, source_bit_rate, choice);

    // With a source, the result keeps its streams and metadata; without one it has a single audio
    // stream and the tags passed in.
    if (copy_from != nullptr) {
        add_copied_streams(*copy_from->format());
    } else {
        audio_ = avformat_new_stream(out_, nullptr);
        if (audio_ == nullptr) throw Failure("out of memory");
        for (const auto &[key, value] : tags) av_dict_set(&out_->metadata, key.c_str(), value.c_str(), 0);
    }
    // Done after the encoder is opened, since opening may fill in setup data the container must
    // store.
    avcodec_parameters_from_context(audio_->codecpar, encoder_.get());
    // Only a request: avformat_write_header may choose another unit, which is why send() rescales
    // its timestamps.
    audio_->time_base = encoder_->time_base;

    std::string url;
    if (path == "-") {
        url = "pipe:1";
    } else {
        temp_ = std::make_unique<TempOutput>(path);
        close(temp_->take_fd());  // reopened by name below
        url = "file:" + temp_->path();
    }
    // Muxers with this flag do their own output and must not be given a pb; the destructor and
    // commit() make the same test.
    if (!(out_->oformat->flags & AVFMT_NOFILE)) {
        if (const int rc = avio_open(&out_->pb, url.c_str(), AVIO_FLAG_WRITE); rc < 0)
            throw Failure(path + ": " + av_error_text(rc));
    }
    AVDictionary *opts = nullptr;
    // These muxers normally seek back to complete their index, which a pipe does not allow.
    // Fragments with an empty initial index let the file be written strictly forwards.
    if (path == "-" && wants_fragments(muxer))
        av_dict_set(&opts, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    const int rc = avformat_write_header(out_, &opts);
    // avformat_write_header leaves the options it did not use in opts, so they are freed before
    // the result is tested.
    av_dict_free(&opts);
    if (rc < 0) throw Failure(path + ": cannot write " + muxer + ": " + av_error_text(rc));
    header_written_ = true;
}

// Only releases resources and writes no trailer, so a result is complete only if commit() ran.
// After commit() pb is already null and is not closed again.
MediaWriter::~MediaWriter() {
    if (out_ != nullptr) {
        if (out_->pb != nullptr && !(out_->oformat->flags & AVFMT_NOFILE)) avio_closep(&out_->pb);
        avformat_free_context(out_);
    }
}

// A codec named by the caller comes first, then for containers other than sound files one derived
// from the source, and last the muxer's default.
void MediaWriter::open_encoder(const std::string &muxer, int rate, AVCodecID source_codec,
                               std::int64_t source_bit_rate, const EncoderChoice &choice) {
    const AVOutputFormat *of = out_->oformat;
    const AVCodec *codec = nullptr;
    if (!choice.codec.empty()) {
        codec = avcodec_find_encoder_by_name(choice.codec.c_str());
        // The type is checked because the lookup also finds video and subtitle encoders.
        if (codec == nullptr || codec->type != AVMEDIA_TYPE_AUDIO)
            throw Failure("no audio encoder named '" + choice.codec + "' (see ffmpeg -encoders)");
    } else if (!is_sound_muxer(muxer)) {
        // The input's codec; a lossless one the container cannot hold (FLAC
        // in MP4 and MOV is experimental) gives way to ALAC or FLAC, so
        // that lossless stays lossless.
        const bool mov_family = wants_fragments(muxer);
        std::vector<AVCodecID> candidates;
        // Little endian is tried first, and big endian serves a container that takes only that.
        if (is_pcm(source_codec))  // the result holds 16 bits
            candidates = {AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16BE};
        else if (source_codec != AV_CODEC_ID_NONE && !(mov_family && source_codec == AV_CODEC_ID_FLAC))
            candidates = {source_codec};
        // For a FLAC source going to MP4 the list starts empty and becomes FLAC, ALAC; the loop
        // skips FLAC and settles on ALAC. In Matroska the source's own FLAC is taken at once.
        if (is_lossless(source_codec))
            candidates.insert(candidates.end(), {AV_CODEC_ID_FLAC, AV_CODEC_ID_ALAC});
        for (AVCodecID id : candidates) {
            if (mov_family && id == AV_CODEC_ID_FLAC) continue;
            // Only a definite yes (1) counts, as the query returns a negative value when the muxer
            // cannot tell. A codec without an encoder in this FFmpeg leaves codec null and the
            // search goes on.
            if (avformat_query_codec(of, id, FF_COMPLIANCE_NORMAL) == 1 &&
                (codec = avcodec_find_encoder(id)) != nullptr)
                break;
        }
    }
    // Sound-file muxers with no named codec come straight here, as do containers for which no
    // candidate fitted.
    if (codec == nullptr) codec = avcodec_find_encoder(of->audio_codec);
    if (codec == nullptr)
        throw Failure(path_ + ": no encoder for " + avcodec_get_name(of->audio_codec));

    // A null list sets no limit known in advance; otherwise it ends with 0.
    if (codec->supported_samplerates != nullptr) {
        std::string rates;
        bool found = false;
        for (const int *r = codec->supported_samplerates; *r != 0; ++r)
        {
            // The loop does not stop at a match, because the error message needs the full list of
            // rates.
            found |= *r == rate;
            if (!rates.empty()) rates += ", ";
            rates += std::to_string(*r);
        }
        if (!found)
            throw Failure(path_ + ": the " + codec->name + " encoder cannot take " +
                          std::to_string(rate) + " Hz (only " + rates +
                          "); choose another --codec");
    }
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) throw Failure("out of memory");
    AVCodecContext &e = *encoder_;
    e.sample_fmt = pick_sample_format(*codec);
    if (e.sample_fmt == AV_SAMPLE_FMT_NONE)
        throw Failure(path_ + ": the " + codec->name + " encoder takes no 16-bit, 32-bit or float samples");
    // Two channels regardless of the input, as fill_frame() and the pending_ arithmetic assume.
    av_channel_layout_default(&e.ch_layout, 2);
    e.sample_rate = rate;
    // One tick per frame, so timestamps given to the encoder are plain frame counts.
    e.time_base = AVRational{1, rate};
    // A requested rate is used as it is, while the source's is held between 32000 and 512000: a
    // 640000 bit/s source gives 512000. Lossless codecs have no target rate.
    if (!is_lossless(codec->id))
        e.bit_rate = choice.bit_rate > 0     ? choice.bit_rate
                     : source_bit_rate > 0 ? std::clamp<std::int64_t>(source_bit_rate, 32000, 512000)
                                           : kDefaultBitRate;
    // Such containers keep codec setup data in their header and not in the packets. The flag works
    // only if set before avcodec_open2.
    if (of->flags & AVFMT_GLOBALHEADER) e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int rc = avcodec_open2(&e, codec, nullptr); rc < 0)
        throw Failure(path_ + ": cannot encode " + std::to_string(rate) + " Hz stereo with " +
                      codec->name + ": " + av_error_text(rc));
    // Whole frames of the encoder's size; any size for PCM and the like.
    const bool variable = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    // An encoder with a fixed size of 1152 gets exactly that many frames at a time; one that takes
    // any size is fed 1024.
    frame_size_ = e.frame_size > 0 && !variable ? static_cast<std::size_t>(e.frame_size) : 1024;
    // Tells encode() whether the short frame at the end may be sent as it is or must be padded.
    small_last_ = variable || (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
}

void MediaWriter::add_copied_streams(const AVFormatContext &in) {
    // Maps input stream index to output index. -1 remains for skipped streams and for the decoded
    // audio stream, whose packets are not copied.
    stream_map_.assign(in.nb_streams, -1);
    for (unsigned i = 0; i < in.nb_streams; ++i) {
        const AVStream *ist = in.streams[i];
        // The new audio stream is created at its turn in the loop, so the output streams follow
        // the input's order. The constructor fills in its codec parameters afterwards.
        if (static_cast<int>(i) == source_->audio_stream()) {
            audio_ = avformat_new_stream(out_, nullptr);
            if (audio_ == nullptr) throw Failure("out of memory");
            av_dict_copy(&audio_->metadata, ist->metadata, 0);
            audio_->disposition = ist->disposition;
            continue;
        }
        const AVCodecParameters *ip = ist->codecpar;
        const char *kind = av_get_media_type_string(ip->codec_type);
        // Only a definite no (0) drops a stream; when the muxer cannot tell, the stream is tried.
        if (ip->codec_id == AV_CODEC_ID_NONE ||
            avformat_query_codec(out_->oformat, ip->codec_id, FF_COMPLIANCE_NORMAL) == 0) {
            skipped_.push_back("stream " + std::to_string(i) + " (" + (kind ? kind : "data") + ", " +
                               avcodec_get_name(ip->codec_id) + ")");
            continue;
        }
        AVStream *ost = avformat_new_stream(out_, nullptr);
        if (ost == nullptr || avcodec_parameters_copy(ost->codecpar, ip) < 0)
            throw Failure("out of memory");
        // Keep the input's tag where the output knows it for this codec (an
        // MP4's hvc1 stays hvc1); else let the muxer choose.
        unsigned tag = 0;
        // The tag is kept if the muxer has no tag table, if its table maps the tag to this same
        // codec, or if it lists no tag for the codec. The last test may write to tag, so the other
        // branch sets it back to 0.
        if (ip->codec_tag != 0 &&
            (out_->oformat->codec_tag == nullptr ||
             av_codec_get_id(out_->oformat->codec_tag, ip->codec_tag) == ip->codec_id ||
             !av_codec_get_tag2(out_->oformat->codec_tag, ip->codec_id, &tag)))
            tag = ip->codec_tag;
        else
            tag = 0;
        ost->codecpar->codec_tag = tag;
        // A hint to the muxer, which may settle on another unit; copy_packet() converts to
        // whatever it chose.
        ost->time_base = ist->time_base;
        ost->avg_frame_rate = ist->avg_frame_rate;
        ost->r_frame_rate = ist->r_frame_rate;
        ost->sample_aspect_ratio = ist->sample_aspect_ratio;
        ost->disposition = ist->disposition;
        av_dict_copy(&ost->metadata, ist->metadata, 0);
        for (int k = 0; k < ist->nb_side_data; ++k) {  // the display matrix among them
            const AVPacketSideData &sd = ist->side_data[k];
            // The output stream owns its side data, so each block is allocated for it and copied,
            // leaving the input free to release its own.
            std::uint8_t *dst = av_stream_new_side_data(ost, sd.type, sd.size);
            if (dst == nullptr) throw Failure("out of memory");
            std::memcpy(dst, sd.data, sd.size);
        }
        stream_map_[i] = ost->index;
        ++copied_;
    }
    av_dict_copy(&out_->metadata, in.metadata, 0);
    if (in.nb_chapters > 0) {
        // Allocated with FFmpeg's allocator because avformat_free_context releases the array and
        // its chapters.
        out_->chapters = static_cast<AVChapter **>(av_calloc(in.nb_chapters, sizeof(AVChapter *)));
        if (out_->chapters == nullptr) throw Failure("out of memory");
        for (unsigned c = 0; c < in.nb_chapters; ++c) {
            const AVChapter *ic = in.chapters[c];
            auto *oc = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
            if (oc == nullptr) throw Failure("out of memory");
            oc->id = ic->id;
            oc->time_base = ic->time_base;
            oc->start = ic->start;
            oc->end = ic->end;
            av_dict_copy(&oc->metadata, ic->metadata, 0);
            // The count rises only once a chapter is complete, so cleanup after a failure in the
            // loop meets no half-filled entry.
            out_->chapters[out_->nb_chapters++] = oc;
        }
    }
}

std::string MediaWriter::format_name() const {
    std::string name = out_->oformat->long_name ? out_->oformat->long_name : out_->oformat->name;
    name += ", ";
    name += encoder_->codec->name;
    // A lossless encoder may report a rate as well, but it says nothing about quality and is left
    // out.
    if (encoder_->bit_rate > 0 && !is_lossless(encoder_->codec_id)) {
        name += ' ';
        name += std::to_string(encoder_->bit_rate / 1000);
        name += " kb/s";
    }
    return name;
}

bool MediaWriter::lossless() const { return is_lossless(encoder_->codec_id); }

// Hands one frame to the encoder and writes every packet that is ready, perhaps none, since
// encoders may hold frames back. A null frame flushes them.
void MediaWriter::send(const AVFrame *frame) {
    if (const int rc = avcodec_send_frame(encoder_.get(), frame); rc < 0)
        throw Failure(path_ + ": cannot encode: " + av_error_text(rc));
    for (;;) {
        const int rc = avcodec_receive_packet(encoder_.get(), packet_.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        if (rc < 0) throw Failure(path_ + ": cannot encode: " + av_error_text(rc));
        // From frames to the unit the muxer chose: at 48000 Hz, frame 48000 becomes 1000 in a
        // container counting milliseconds.
        av_packet_rescale_ts(packet_.get(), encoder_->time_base, audio_->time_base);
        packet_->stream_index = audio_->index;
        // The muxer holds packets back as needed to interleave the streams by time. It takes over
        // the packet's data and leaves it blank, so packet_ can be used again.
        if (const int w = av_interleaved_write_frame(out_, packet_.get()); w < 0)
            throw Failure(path_ + ": write failed: " + av_error_text(w));
    }
}

// Takes the first frames of pending_, which must hold at least 2 * frames samples.
void MediaWriter::encode(std::size_t frames) {
    AVFrame &f = *frame_;
    // The encoder may still refer to the previous buffer, so each call lets go of it and allocates
    // a new one. This also clears the fields, hence setting them all again.
    av_frame_unref(&f);
    f.format = encoder_->sample_fmt;
    f.sample_rate = encoder_->sample_rate;
    f.nb_samples = static_cast<int>(std::max(frames, frame_size_));
    av_channel_layout_copy(&f.ch_layout, &encoder_->ch_layout);
    if (av_frame_get_buffer(&f, 0) < 0) throw Failure("out of memory");
    // With a frame size of 1024 and 300 frames left, an encoder that takes a short end gets 300.
    // Any other gets 1024, silent first, with the 300 then written over the start.
    if (frames < frame_size_) {  // a last frame the encoder takes only whole: silence after it
        if (small_last_)
            f.nb_samples = static_cast<int>(frames);
        else
            av_samples_set_silence(f.extended_data, 0, f.nb_samples, 2, encoder_->sample_fmt);
    }
    fill_frame(f, pending_.data(), frames);
    f.pts = next_pts_;
    // Counts real frames only, without the padding.
    next_pts_ += static_cast<std::int64_t>(frames);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    send(&f);
}

void MediaWriter::write(std::span<const int16_t> samples) {
    // Set at the first write and not in the constructor, because the reader knows its start only
    // after it has returned frames. Beginning there keeps the audio in step with the copied
    // streams.
    if (next_pts_ == AV_NOPTS_VALUE) next_pts_ = source_ != nullptr ? source_->start_frames() : 0;
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    while (pending_.size() >= 2 * frame_size_) encode(frame_size_);
}

// Called by the reader while it fetches audio, so copied packets and encoded ones reach the muxer
// in turns.
void MediaWriter::copy_packet(AVPacket *pkt, const AVStream *from) {
    const int to = stream_map_[static_cast<std::size_t>(from->index)];
    if (to < 0) return;
    av_packet_rescale_ts(pkt, from->time_base, out_->streams[to]->time_base);
    pkt->stream_index = to;
    // The byte position belongs to the input file and means nothing in the output.
    pkt->pos = -1;
    // Takes over the packet's data, which leaves the reader a blank packet to release.
    if (const int rc = av_interleaved_write_frame(out_, pkt); rc < 0)
        throw Failure(path_ + ": write failed: " + av_error_text(rc));
}

// The steps depend on each other: remaining audio, then the encoder's held packets, then the
// trailer, then closing, and only then the temporary file's commit. A throw on the way leaves that
// last step undone.
void MediaWriter::commit(bool replace) {
    // write() leaves less than one whole encoder frame here. If no audio was ever written, nothing
    // is encoded and next_pts_ is not used.
    if (!pending_.empty()) encode(pending_.size() / 2);
    send(nullptr);
    if (const int rc = av_write_trailer(out_); rc < 0)
        throw Failure(path_ + ": write failed: " + av_error_text(rc));
    if (out_->pb != nullptr && !(out_->oformat->flags & AVFMT_NOFILE)) {
        // Read before closing, which frees pb. It catches a write error that av_write_trailer did
        // not return.
        const int err = out_->pb->error;
        avio_closep(&out_->pb);
        if (err < 0) throw Failure(path_ + ": write failed: " + av_error_text(err));
    }
    // There is no temporary file when writing to standard output.
    if (temp_) temp_->commit(replace);
}

}  // namespace audiozoom
