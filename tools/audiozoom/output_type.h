// output_type.h - what OUT is written as, from its extension or --type.
#ifndef AUDIOZOOM_OUTPUT_TYPE_H
#define AUDIOZOOM_OUTPUT_TYPE_H

#include <string>

namespace audiozoom {

struct OutputType {
    std::string name;   // the type's own name: "wav", "mp4", ...
    int sf_format = 0;  // the libsndfile format of a sound file, else 0
    std::string muxer;  // FFmpeg's muxer, for containers and standard output
    // Whether the type holds more than one stream (video and the rest are
    // then copied from a container input).
    bool multi_stream = false;
    bool container() const { return multi_stream; }
};

// OUT's type: `type` (--type) if given, else OUT's extension. A sound file
// is written by libsndfile; a container (MP4, MOV, M4A, MKV, MKA, WebM,
// 3GP) or anything on standard output (OUT "-") by FFmpeg's muxers.
// Throws UsageError for an unknown type or for "-" without a type.
OutputType output_type(const std::string &out, const std::string &type);

// The types output_type knows, for messages and the help text.
std::string known_output_types();

}  // namespace audiozoom

#endif  // AUDIOZOOM_OUTPUT_TYPE_H
