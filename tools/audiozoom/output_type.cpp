// output_type.cpp - the table of output types.
#include "output_type.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "errors.h"
#include "sound_file.h"

namespace audiozoom {

namespace {

// Turns OUT's extension or the --type value into the name, muxer and libsndfile format that decide
// how the result is written. output_type() normalises the name and scans one constant table;
// known_output_types() lists the same table, in its order, for the error messages. A row marked
// sound_file also needs an entry in output_format(), which throws UsageError for an extension it
// lacks.
struct Entry {
    const char *name;
    const char *muxer;   // FFmpeg's muxer of this type
    bool sound_file;     // written by libsndfile when OUT is a file
};

constexpr Entry kTypes[] = {
    {"wav", "wav", true},   {"wave", "wav", true},   {"flac", "flac", true},
    {"aif", "aiff", true},  {"aiff", "aiff", true},  {"aifc", "aiff", true},
    {"au", "au", true},     {"snd", "au", true},     {"caf", "caf", true},
    {"w64", "w64", true},   {"rf64", "wav", true},   {"ogg", "ogg", true},
    {"oga", "ogg", true},   {"opus", "opus", true},  {"mp3", "mp3", true},
    {"mp4", "mp4", false},  {"m4v", "mp4", false},   {"m4a", "ipod", false},
    {"mov", "mov", false},  {"3gp", "3gp", false},   {"mkv", "matroska", false},
    {"mka", "matroska", false}, {"webm", "webm", false},
};

// tolower() is undefined for negative values other than EOF, so each byte passes through unsigned
// char first.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string known_output_types() {
    std::string list;
    for (const Entry &e : kTypes) {
        if (!list.empty()) list += ' ';
        list += e.name;
    }
    return list;
}

OutputType output_type(const std::string &out, const std::string &type) {
    const bool to_stdout = out == "-";
    if (to_stdout && type.empty())
        throw UsageError("OUT '-' (standard output) needs --type (" + known_output_types() + ")");
    std::string name = type.empty() ? std::filesystem::path(out).extension().string() : type;
    // "take.WAV" and --type .wav both end as "wav"; a path without an extension leaves an empty
    // name, which matches no row.
    if (name.starts_with(".")) name.erase(0, 1);
    name = lower(name);
    for (const Entry &e : kTypes) {
        if (name != e.name) continue;
        OutputType t{name, 0, e.muxer, !e.sound_file};
        // The made-up path lets the type win over OUT's real extension: out.dat with --type flac
        // looks up "x.flac".
        if (e.sound_file && !to_stdout) t.sf_format = output_format("x." + name);
        return t;
    }
    throw UsageError((type.empty() ? out + ": unknown output type '." + name + "'"
                                   : "unknown --type '" + type + "'") +
                     " (use " + known_output_types() + ")");
}

}  // namespace audiozoom
