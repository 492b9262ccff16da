// audio_io.h - what the file command reads from and writes to, whichever
// library does the work: libsndfile for sound files, FFmpeg's libraries for
// other containers and for pipes.
#ifndef AUDIOZOOM_AUDIO_IO_H
#define AUDIOZOOM_AUDIO_IO_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pcm16.h"

namespace audiozoom {

// Title, artist and the like, under FFmpeg's metadata keys ("title",
// "artist", "album", "comment", "date", "genre", "copyright", "track").
using Tags = std::vector<std::pair<std::string, std::string>>;

// A source of interleaved 16-bit frames.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // The length, or -1 if unknown.
    virtual std::int64_t frames() const = 0;
    // Whether frames() is bounded by data present rather than only claimed
    // by a header (see SoundReader).
    virtual bool length_verified() const { return false; }
    // Frames the header declares, to warn of a file cut short; -1 if none.
    virtual std::int64_t declared_frames() const { return -1; }
    // "WAV, Signed 24 bit PCM" and the like.
    virtual std::string format_name() const = 0;
    // Bits per sample of a source finer than 16 bits (24, 32; 0 otherwise),
    // for the summary's note that the result holds 16.
    virtual int source_bits() const = 0;
    virtual Tags tags() const = 0;

    // Reads up to out.size() / channels() frames; returns the frames read (0
    // at the end). Throws Failure on a read error.
    virtual std::size_t read(std::span<int16_t> out) = 0;

    std::uint64_t clipped() const { return clipped_; }
    std::uint64_t nan_samples() const { return nan_samples_; }

protected:
    // The one conversion rule (pcm16.h) for normalised samples, counting
    // the clipped ones; NaN (no 16-bit value) is read as silence.
    std::int16_t to_pcm16(double x) {
        if (x != x) {
            ++nan_samples_;
            return 0;
        }
        bool clipped = false;
        const std::int16_t v = pcm16_from_normalised(x, &clipped);
        clipped_ += clipped;
        return v;
    }

private:
    std::uint64_t clipped_ = 0;
    std::uint64_t nan_samples_ = 0;
};

// A destination for interleaved 16-bit frames, written beside its final name
// and renamed onto it by commit(); destroyed uncommitted, it leaves nothing.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Throws Failure on a write error.
    virtual void write(std::span<const int16_t> samples) = 0;
    // Finishes the output; with replace false an existing file of the final
    // name is never overwritten. Throws Failure.
    virtual void commit(bool replace) = 0;
    // "16-bit PCM WAV", "MP4 with AAC 192 kb/s", for the summary.
    virtual std::string format_name() const = 0;
    // Whether the frames written come back exactly (16-bit PCM, FLAC, ALAC).
    virtual bool lossless() const = 0;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_AUDIO_IO_H
