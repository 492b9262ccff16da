// sound_file.h - stereo file input and output through libsndfile.
#ifndef AUDIOZOOM_SOUND_FILE_H
#define AUDIOZOOM_SOUND_FILE_H

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace audiozoom {

// Any file libsndfile reads, delivered as interleaved 16-bit frames.
class SoundReader {
public:
    // Throws Failure with libsndfile's own message.
    explicit SoundReader(const std::string &path);
    ~SoundReader();
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    int rate() const { return info_.samplerate; }
    int channels() const { return info_.channels; }
    std::int64_t frames() const { return info_.frames; }
    // "WAV, Signed 16 bit PCM" and the like.
    std::string format_name() const;

    // Reads up to out.size() / channels() frames; returns the frames read (0
    // at the end). Samples are rounded to 16 bits and clipped to the 16-bit
    // range (counted in clipped()). Throws Failure on a read error.
    std::size_t read(std::span<int16_t> out);
    std::uint64_t clipped() const { return clipped_; }

private:
    std::string path_;
    SF_INFO info_{};
    SNDFILE *file_ = nullptr;
    std::uint64_t clipped_ = 0;
    std::vector<double> scratch_;
};

// The libsndfile format for an output name, by its extension: 16-bit PCM in
// the named container (.wav .flac .aiff .au .caf .w64 .rf64), Vorbis in
// .ogg/.oga, Opus in .opus, MPEG layer III in .mp3 (no 16-bit PCM there).
// Throws UsageError for an unknown extension.
int output_format(const std::string &path);

// "16-bit PCM WAV", for the summary.
std::string output_format_name(int format);

// Refuses OUT before any work: OUT the same file as IN, OUT a directory,
// an existing OUT without force. Throws UsageError.
void check_output_path(const std::string &in, const std::string &out, bool force);

// An output file written under a temporary name beside its final name and
// renamed onto it by commit(); destroyed uncommitted (failure, exception), it
// removes the temporary file, so a failure never leaves a partial file under
// the final name.
class OutputFile {
public:
    // Throws Failure if the temporary file cannot be created or the format
    // cannot hold this rate and channel count.
    OutputFile(const std::string &path, int format, int rate, int channels);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Appends interleaved frames. Throws Failure on a write error.
    void write(std::span<const int16_t> samples);

    // Finishes the file and renames it onto the final name; with replace
    // false an existing file of that name is never overwritten. Throws
    // Failure (the temporary file is then removed).
    void commit(bool replace);

private:
    void discard();

    std::string path_, temp_;
    int channels_;
    SNDFILE *file_ = nullptr;
};

// Removes the temporary output file, if any, when the process is interrupted
// (SIGINT, SIGTERM, SIGHUP) or crashes, then ends it with the signal.
void install_interrupt_cleanup();

}  // namespace audiozoom

#endif  // AUDIOZOOM_SOUND_FILE_H
