// sound_file.cpp - libsndfile input and output by extension.
#include "sound_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "errors.h"

namespace audiozoom {

namespace {

std::string sf_name(int format) {
    SF_FORMAT_INFO fi{};
    fi.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &fi, sizeof fi) != 0 || fi.name == nullptr)
        return "?";
    return fi.name;
}

std::string lower_extension(const std::string &path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Bytes per sample of a PCM or float subformat; 0 for compressed ones.
int sample_bytes(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
    }
}

constexpr std::int64_t kNotDeclared = -1;     // no such header field
constexpr std::int64_t kMarkedUnknown = -2;   // the field says "length unknown"

// The frames a WAV or AIFF header declares in its data chunk ("data", or
// "SSND" after its 8-byte offset and block-size words); kNotDeclared for
// other containers, RF64's 64-bit size or compressed data; kMarkedUnknown
// for the sizes a writer that could not seek back leaves: 0 or 0xFFFFFFFF
// (FFmpeg, most streamers) and SoX's 0x7F000000 + header for AIFF.
std::int64_t header_frames(SNDFILE *file, const SF_INFO &info) {
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int bytes = sample_bytes(info.format) * info.channels;
    const char *id = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX ? "data"
                     : major == SF_FORMAT_AIFF                          ? "SSND"
                                                                        : nullptr;
    if (id == nullptr || bytes == 0) return kNotDeclared;
    SF_CHUNK_INFO chunk{};
    std::snprintf(chunk.id, sizeof chunk.id, "%s", id);
    chunk.id_size = 4;
    SF_CHUNK_ITERATOR *it = sf_get_chunk_iterator(file, &chunk);
    if (it == nullptr || sf_get_chunk_size(it, &chunk) != SF_ERR_NO_ERROR) return kNotDeclared;
    if (chunk.datalen == 0 || chunk.datalen == 0xFFFFFFFFu ||
        (major == SF_FORMAT_AIFF && chunk.datalen == 0x7F000008u))
        return kMarkedUnknown;
    std::int64_t len = chunk.datalen;
    if (major == SF_FORMAT_AIFF) len -= 8;
    if (len < 0) return kNotDeclared;
    return len / bytes;
}

// libsndfile's string fields and the metadata keys they stand for.
constexpr std::pair<int, const char *> kTagIds[] = {
    {SF_STR_TITLE, "title"}, {SF_STR_ARTIST, "artist"},       {SF_STR_ALBUM, "album"},
    {SF_STR_COMMENT, "comment"}, {SF_STR_DATE, "date"},       {SF_STR_GENRE, "genre"},
    {SF_STR_COPYRIGHT, "copyright"}, {SF_STR_TRACKNUMBER, "track"},
};

constexpr std::uint64_t kNoLimit = UINT64_MAX;
// Room left in a 32-bit container for its header chunks.
constexpr std::uint64_t kHeaderAllowance = 4096;

}  // namespace

SoundReader::SoundReader(const std::string &path) : SoundReader(path, -1) {}

SoundReader::SoundReader(const std::string &path, int fd) : path_(path) {
    file_ = fd < 0 ? sf_open(path.c_str(), SFM_READ, &info_) : sf_open_fd(fd, SFM_READ, &info_, SF_FALSE);
    if (file_ == nullptr) throw Failure(path + ": " + sf_strerror(nullptr));
    // libsndfile reports a length it does not know as SF_COUNT_MAX; from a
    // pipe, whatever it reports is only the header's claim.
    struct stat st{};
    const bool pipe = fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode);
    frames_ = info_.frames == SF_COUNT_MAX || pipe ? -1 : info_.frames;
    const int major = info_.format & SF_FORMAT_TYPEMASK;
    length_verified_ = frames_ >= 0 && sample_bytes(info_.format) > 0 && major != SF_FORMAT_FLAC &&
                       major != SF_FORMAT_OGG && major != SF_FORMAT_MPEG;
    const std::int64_t header = header_frames(file_, info_);
    declared_frames_ = header == kMarkedUnknown || pipe ? -1 : std::max(frames_, header);
}

SoundReader::~SoundReader() { sf_close(file_); }

int SoundReader::source_bits() const {
    switch (info_.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    default: return 0;
    }
}

Tags SoundReader::tags() const {
    Tags tags;
    for (const auto &[id, key] : kTagIds)
        if (const char *v = sf_get_string(file_, id); v != nullptr && *v != '\0')
            tags.emplace_back(key, v);
    return tags;
}

std::string SoundReader::format_name() const {
    return sf_name(info_.format & SF_FORMAT_TYPEMASK) + ", " +
           sf_name(info_.format & SF_FORMAT_SUBMASK);
}

std::size_t SoundReader::read(std::span<int16_t> out) {
    const std::size_t ch = static_cast<std::size_t>(info_.channels);
    scratch_.resize(out.size());
    // Normalised doubles (full scale 1.0) hold every input format exactly
    // enough; 16-bit input comes back bit for bit.
    const sf_count_t got =
        sf_readf_double(file_, scratch_.data(), static_cast<sf_count_t>(out.size() / ch));
    if (got < 0 || (got == 0 && sf_error(file_) != SF_ERR_NO_ERROR))
        throw Failure(path_ + ": " + sf_strerror(file_));
    const std::size_t n = static_cast<std::size_t>(got) * ch;
    for (std::size_t i = 0; i < n; ++i) out[i] = to_pcm16(scratch_[i]);
    return static_cast<std::size_t>(got);
}

int output_format(const std::string &path) {
    struct Entry {
        const char *ext;
        int format;
    };
    static constexpr Entry kFormats[] = {
        {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},   {".wave", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, {".aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {".aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16}, {".aifc", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {".au", SF_FORMAT_AU | SF_FORMAT_PCM_16},     {".snd", SF_FORMAT_AU | SF_FORMAT_PCM_16},
        {".caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},   {".w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
        {".rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16}, {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {".oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},   {".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
        {".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    const std::string ext = lower_extension(path);
    for (const Entry &e : kFormats)
        if (ext == e.ext) return e.format;
    throw UsageError(path + ": unknown output type '" + ext +
                     "' (use .wav .flac .aiff .au .caf .w64 .rf64 .ogg .opus .mp3)");
}

std::uint64_t container_data_limit(int format) {
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF) return 0xFFFFFFFFu - kHeaderAllowance;
    return kNoLimit;
}

bool can_be_empty(int format) {
    const int major = format & SF_FORMAT_TYPEMASK, sub = format & SF_FORMAT_SUBMASK;
    return major != SF_FORMAT_FLAC && major != SF_FORMAT_MPEG && sub != SF_FORMAT_OPUS;
}

std::string output_format_name(int format) {
    const int sub = format & SF_FORMAT_SUBMASK;
    const std::string major = sf_name(format & SF_FORMAT_TYPEMASK);
    return sub == SF_FORMAT_PCM_16 ? "16-bit PCM " + major : major + ", " + sf_name(sub);
}

void check_output_path(const std::string &in, const std::string &out, bool force) {
    struct stat si{}, so{};
    if (lstat(out.c_str(), &so) != 0) return;  // OUT does not exist yet
    // The same file under another name or through a link is still IN.
    const bool resolves = stat(out.c_str(), &so) == 0;
    if (resolves && stat(in.c_str(), &si) == 0 && si.st_dev == so.st_dev && si.st_ino == so.st_ino)
        throw UsageError(out + ": is the input file; choose another output name");
    if (resolves && S_ISDIR(so.st_mode)) throw UsageError(out + ": is a directory");
    if (!force) throw UsageError(out + ": exists (use --force to replace it)");
}

OutputFile::OutputFile(const std::string &path, int format, int rate, int channels,
                       std::int64_t expected_frames, bool certain, const Tags &tags)
    : path_(path), format_(format), channels_(channels), container_(format & SF_FORMAT_TYPEMASK),
      max_data_bytes_(container_data_limit(format)) {
    const std::uint64_t frame_bytes = 2 * static_cast<std::uint64_t>(channels);
    const bool known = expected_frames >= 0;
    const std::uint64_t frames = known ? static_cast<std::uint64_t>(expected_frames) : 0;
    if (known && certain && frames > max_data_bytes_ / frame_bytes) too_large(frames * frame_bytes);
    bool downgrade = false;
    if (container_ == SF_FORMAT_WAV) {
        // Plain WAV when the result is known to fit; RF64 when it is known
        // not to; RF64 that libsndfile turns into WAV at the end if it fits
        // when the length is unknown.
        const std::uint64_t wav_limit = 0xFFFFFFFFu - kHeaderAllowance;
        if (known && frames <= wav_limit / frame_bytes) {
            max_data_bytes_ = std::min(max_data_bytes_, wav_limit);
        } else {
            container_ = SF_FORMAT_RF64;
            downgrade = !known || !certain;
        }
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = container_ | (format & SF_FORMAT_SUBMASK);
    if (!sf_format_check(&info))
        throw Failure(path + ": cannot write " + std::to_string(rate) + " Hz " +
                      std::to_string(channels) + "-channel audio as " + output_format_name(format));

    temp_ = std::make_unique<TempOutput>(path);
    const int fd = temp_->take_fd();
    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (file_ == nullptr) {
        const std::string why = sf_strerror(nullptr);
        close(fd);
        throw Failure(path + ": " + why);
    }
    // Before any audio, as libsndfile requires.
    if (downgrade) sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    // Containers without string fields refuse them; nothing to report then.
    for (const auto &[key, value] : tags)
        for (const auto &[id, name] : kTagIds)
            if (key == name) sf_set_string(file_, id, value.c_str());
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) sf_close(file_);
}

void OutputFile::too_large(std::uint64_t bytes) const {
    throw Failure(path_ + ": the result (" + std::to_string(bytes) + " bytes of audio) does not fit in " +
                  sf_name(format_ & SF_FORMAT_TYPEMASK) + ", which holds at most " +
                  std::to_string(max_data_bytes_) +
                  " bytes; write .wav (RF64 above 4 GiB), .w64, .caf or .flac instead");
}

void OutputFile::write(std::span<const int16_t> samples) {
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
    const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(frames) * channels_;
    if (bytes > max_data_bytes_ - data_bytes_) too_large(data_bytes_ + bytes);
    data_bytes_ += bytes;
    if (sf_writef_short(file_, samples.data(), frames) != frames)
        throw Failure(path_ + ": write failed: " + sf_strerror(file_));
}

void OutputFile::commit(bool replace) {
    if (data_bytes_ == 0 && !can_be_empty(format_))
        throw Failure(path_ + ": no audio to write, and an empty " + output_format_name(format_) +
                      " file cannot be made; write .wav or another PCM type");
    const int rc = sf_close(file_);
    file_ = nullptr;
    if (rc != 0) throw Failure(path_ + ": write failed: " + sf_error_number(rc));
    temp_->commit(replace);
}

}  // namespace audiozoom
