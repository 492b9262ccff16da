// zoom_file.h - the main command: IN -> OUT through the library.
#ifndef AUDIOZOOM_ZOOM_FILE_H
#define AUDIOZOOM_ZOOM_FILE_H

#include <string>

#include "args.h"

namespace audiozoom {

// Zooms in into out as the options say ("-" is standard input or output).
// Every check on the command line and OUT's name comes before IN is opened.
// Throws UsageError or Failure; on any failure nothing is left under OUT's
// name.
void zoom_file(const Options &o, const std::string &in, const std::string &out);

// The single form, o.in[0] into o.out.
inline void zoom_file(const Options &o) { zoom_file(o, o.in.at(0), o.out); }

}  // namespace audiozoom

#endif  // AUDIOZOOM_ZOOM_FILE_H
