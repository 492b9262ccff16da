// sound_file.cpp - libsndfile input, output by extension, and the
// write-beside-then-rename discipline for OUT.
#include "sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "errors.h"
#include "pcm16.h"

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

// The temporary file being written, for the interrupt handler (a plain
// buffer: the handler may only call async-signal-safe functions).
char g_temp_path[4096];

void remember_temp(const std::string &path) {
    if (path.size() < sizeof g_temp_path) std::memcpy(g_temp_path, path.c_str(), path.size() + 1);
}

void forget_temp() { g_temp_path[0] = '\0'; }

extern "C" void on_interrupt(int sig) {
    if (g_temp_path[0] != '\0') unlink(g_temp_path);
    std::signal(sig, SIG_DFL);
    raise(sig);
}

std::string errno_text() { return std::strerror(errno); }

}  // namespace

SoundReader::SoundReader(const std::string &path) : path_(path) {
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (file_ == nullptr) throw Failure(path + ": " + sf_strerror(nullptr));
}

SoundReader::~SoundReader() { sf_close(file_); }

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
    for (std::size_t i = 0; i < n; ++i) {
        bool clipped = false;
        out[i] = pcm16_from_normalised(scratch_[i], &clipped);
        clipped_ += clipped;
    }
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

OutputFile::OutputFile(const std::string &path, int format, int rate, int channels)
    : path_(path), channels_(channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info))
        throw Failure(path + ": cannot write " + std::to_string(rate) + " Hz " +
                      std::to_string(channels) + "-channel audio as " + output_format_name(format));

    // Same directory as OUT, so that the final rename stays on one file system.
    const std::filesystem::path p(path);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    std::string name = p.filename().string();
    name.insert(name.begin(), '.');  // hidden while it is being written
    name += ".audiozoom-XXXXXX";
    std::string tmpl = (dir / name).string();
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) throw Failure(path + ": cannot create a file beside it: " + errno_text());
    temp_ = tmpl;
    remember_temp(temp_);
    // mkstemp creates the file private (0600); give it the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (file_ == nullptr) {
        const std::string why = sf_strerror(nullptr);
        close(fd);
        discard();
        throw Failure(path + ": " + why);
    }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    forget_temp();
}

void OutputFile::write(std::span<const int16_t> samples) {
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
    if (sf_writef_short(file_, samples.data(), frames) != frames)
        throw Failure(path_ + ": write failed: " + sf_strerror(file_));
}

void OutputFile::commit(bool replace) {
    const int rc = sf_close(file_);
    file_ = nullptr;
    if (rc != 0) throw Failure(path_ + ": write failed: " + sf_error_number(rc));
    if (replace) {
        if (rename(temp_.c_str(), path_.c_str()) != 0)
            throw Failure(path_ + ": cannot rename the finished file: " + errno_text());
    } else if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
        // Never replace a file that appeared while we were writing.
        const int err = errno;
        const std::string appeared = path_ + ": appeared while writing; not replaced";
        if (err == EEXIST) throw Failure(appeared);
        if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
            throw Failure(path_ + ": cannot create: " + std::strerror(err));
        // A file system without RENAME_NOREPLACE: check, then a plain rename.
        if (access(path_.c_str(), F_OK) == 0) throw Failure(appeared);
        if (rename(temp_.c_str(), path_.c_str()) != 0)
            throw Failure(path_ + ": cannot rename the finished file: " + errno_text());
    }
    temp_.clear();
    forget_temp();
}

void install_interrupt_cleanup() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT})
        std::signal(sig, on_interrupt);
}

}  // namespace audiozoom
