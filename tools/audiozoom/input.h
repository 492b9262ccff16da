// input.h - IN opened by the library that reads it.
#ifndef AUDIOZOOM_INPUT_H
#define AUDIOZOOM_INPUT_H

#include <memory>
#include <string>

#include "args.h"
#include "audio_io.h"
#include "media_reader.h"
#include "output_type.h"

namespace audiozoom {

// IN ("-": standard input) through libsndfile where it can read it, else
// through FFmpeg's libraries; always the latter for a container result (its
// other streams are copied) and for a chosen --stream. media is set to the
// FFmpeg reader when that is the one. Throws Failure; the message of a file
// neither reads says what the tool reads.
std::unique_ptr<AudioSource> open_input(const std::string &path, const Options &o,
                                        const OutputType &type, MediaReader *&media);

}  // namespace audiozoom

#endif  // AUDIOZOOM_INPUT_H
