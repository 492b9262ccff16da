// sound_file.h - stereo file input and output through libsndfile.
#ifndef AUDIOZOOM_SOUND_FILE_H
#define AUDIOZOOM_SOUND_FILE_H

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <memory>
#include <vector>

#include "audio_io.h"
#include "temp_output.h"

namespace audiozoom {

// Any file libsndfile reads, delivered as interleaved 16-bit frames.
class SoundReader : public AudioSource {
public:
    // Throws Failure with libsndfile's own message.
    explicit SoundReader(const std::string &path);
    // The file open on descriptor fd (standard input), named path in
    // messages; from a pipe its length is unknown.
    SoundReader(const std::string &path, int fd);
    ~SoundReader() override;
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    int rate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    // The length libsndfile reports, or -1 if the header gives none (a FLAC
    // stream written to a pipe has 0 total samples, read as "unknown").
    std::int64_t frames() const override { return frames_; }
    // Whether frames() is bounded by the data actually present: true for
    // PCM and float containers, whose length libsndfile takes from the data
    // chunk and the file's size; false for compressed streams (FLAC, Ogg,
    // MP3), whose header only claims a length.
    bool length_verified() const override { return length_verified_; }
    std::string format_name() const override;
    int source_bits() const override;
    Tags tags() const override;

    // Frames the file's header declares: more than frames() when the data
    // chunk of a WAV or AIFF file is cut short (libsndfile then reports only
    // what is there); -1 when the header marks its length unknown (a stream
    // written to a pipe: sizes 0 or 0xFFFFFFFF); otherwise frames().
    std::int64_t declared_frames() const override { return declared_frames_; }

    // Samples are rounded to 16 bits and clipped to the 16-bit range
    // (counted in clipped()); NaN samples of float files become 0 (counted
    // in nan_samples()).
    std::size_t read(std::span<int16_t> out) override;

private:
    std::string path_;
    SF_INFO info_{};
    SNDFILE *file_ = nullptr;
    std::int64_t frames_ = -1, declared_frames_ = -1;
    bool length_verified_ = false;
    std::vector<double> scratch_;
};

// The libsndfile format for an output name, by its extension: 16-bit PCM in
// the named container (.wav .flac .aiff .au .caf .w64 .rf64), Vorbis in
// .ogg/.oga, Opus in .opus, MPEG layer III in .mp3 (no 16-bit PCM there).
// Throws UsageError for an unknown extension.
int output_format(const std::string &path);

// Most bytes of audio data the container of format can hold: AIFF keeps its
// sizes in 32 bits (4 GiB, less a margin for its header); a WAV result
// beyond that is written as RF64 (see OutputFile), and every other
// container has 64-bit sizes (W64, CAF, RF64), no size field (AU writes
// "unknown"; FLAC, Ogg, MP3 are streams): no limit.
std::uint64_t container_data_limit(int format);

// Whether a valid file of format can hold no audio at all: libsndfile writes
// nothing for FLAC or MP3 until the first frame, and a broken Opus stream.
bool can_be_empty(int format);

// "16-bit PCM WAV", for the summary.
std::string output_format_name(int format);

// Refuses OUT before any work: OUT the same file as IN, OUT a directory,
// an existing OUT without force. Throws UsageError.
void check_output_path(const std::string &in, const std::string &out, bool force);

// A libsndfile output file, written under a temporary name beside its final
// name and renamed onto it by commit() (TempOutput).
//
// A WAV result is never allowed to wrap its 32-bit sizes: it is written as
// plain WAV when its length is known to fit (below 4 GiB), as RF64 (64-bit
// sizes) when it is known not to, and, of unknown length (or of a length
// claimed beyond 4 GiB but not certain), as RF64 with libsndfile's automatic
// downgrade to WAV at the end if it fits.
class OutputFile : public AudioSink {
public:
    // expected_frames: the length of the result, if known (else negative);
    // certain: whether it is bounded by data present, not only claimed by a
    // header. Throws Failure, before anything is created, if a certain length
    // does not fit in the container (container_data_limit); also if the
    // temporary file cannot be created or the format cannot hold this rate
    // and channel count. A claimed length only chooses WAV over RF64. The
    // tags are written where the container holds them.
    OutputFile(const std::string &path, int format, int rate, int channels,
               std::int64_t expected_frames = -1, bool certain = true, const Tags &tags = {});
    ~OutputFile() override;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Appends interleaved frames. Throws Failure on a write error, and
    // before writing past the container's limit.
    void write(std::span<const int16_t> samples) override;

    // The container being written (libsndfile major format): SF_FORMAT_WAV
    // or SF_FORMAT_RF64 for a WAV result, as above.
    int container() const { return container_; }

    // Also fails when nothing was written to a format that cannot be empty
    // (can_be_empty).
    void commit(bool replace) override;

    std::string format_name() const override { return output_format_name(format_); }
    bool lossless() const override { return (format_ & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16; }

private:
    [[noreturn]] void too_large(std::uint64_t bytes) const;

    std::string path_;
    int format_, channels_, container_;
    std::uint64_t max_data_bytes_, data_bytes_ = 0;
    std::unique_ptr<TempOutput> temp_;
    SNDFILE *file_ = nullptr;
};

}  // namespace audiozoom

#endif  // AUDIOZOOM_SOUND_FILE_H
