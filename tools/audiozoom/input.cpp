// input.cpp - which library reads IN.
#include "input.h"

#include <fcntl.h>  // tee
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "sound_file.h"

namespace audiozoom {

namespace {

// Whether standard input starts as a WAV, RF64 or AIFF file does, looked at
// without taking anything from it: a regular file is read and sought back,
// a pipe duplicated with tee(2). Those go to libsndfile, which reads them
// from a pipe whatever their header's sizes; FFmpeg takes the rest (FLAC,
// which libsndfile cannot read from a pipe, and containers).
bool stdin_is_riff_or_aiff() {
    char magic[4] = {};
    struct stat st{};
    if (fstat(STDIN_FILENO, &st) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
        const bool got = read(STDIN_FILENO, magic, 4) == 4;
        lseek(STDIN_FILENO, at, SEEK_SET);
        if (!got) return false;
    } else if (S_ISFIFO(st.st_mode)) {
        // tee duplicates what the pipe holds now; a writer's first write is
        // its whole header, but wait for 4 bytes in any case.
        for (int attempt = 0; attempt < 500; ++attempt) {
            int p[2];
            if (pipe(p) != 0) return false;
            const ssize_t n = tee(STDIN_FILENO, p[1], 4, 0);
            const bool got = n == 4 && read(p[0], magic, 4) == 4;
            close(p[0]);
            close(p[1]);
            if (got) break;
            if (n <= 0) return false;  // end of input, or not a pipe tee takes
            usleep(10000);
        }
    } else {
        return false;
    }
    const std::string m(magic, 4);
    return m == "RIFF" || m == "RF64" || m == "FORM";
}

// IN through libsndfile where it can read it, else through FFmpeg's
// libraries; always the latter for a container result (its other streams
// are copied) and for a chosen --stream.
}  // namespace

std::unique_ptr<AudioSource> open_input(const std::string &path, const Options &o,
                                        const OutputType &type, MediaReader *&media) {
    media = nullptr;
    if (path == "-" && !type.container() && o.stream < 0 && stdin_is_riff_or_aiff())
        return std::make_unique<SoundReader>(path, STDIN_FILENO);
    if (path != "-" && !type.container() && o.stream < 0) {
        try {
            return std::make_unique<SoundReader>(path);
        } catch (const Failure &sound_error) {
            struct stat st{};
            if (stat(path.c_str(), &st) != 0) throw;  // missing: libsndfile's words suffice
            try {
                auto m = std::make_unique<MediaReader>(path, o.stream);
                media = m.get();
                return m;
            } catch (const Failure &) {
                throw Failure(std::string(sound_error.what()) +
                              " (neither libsndfile nor FFmpeg's libraries read it; audiozoom "
                              "reads WAV, AIFF, FLAC, Ogg, MP3 and the like, and MP4, MOV, M4A, "
                              "MKV, WebM and other containers with a stereo audio stream)");
            }
        }
    }
    auto m = std::make_unique<MediaReader>(path, o.stream);
    media = m.get();
    return m;
}

}  // namespace audiozoom
