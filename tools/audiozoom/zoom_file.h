// zoom_file.h - the main command: IN -> OUT through the library.
#ifndef AUDIOZOOM_ZOOM_FILE_H
#define AUDIOZOOM_ZOOM_FILE_H

#include "args.h"

namespace audiozoom {

// Zooms o.in into o.out as the options say. Every check on the command line
// and OUT's name comes before IN is opened. Throws UsageError or Failure;
// on any failure nothing is left under OUT's name.
void zoom_file(const Options &o);

}  // namespace audiozoom

#endif  // AUDIOZOOM_ZOOM_FILE_H
