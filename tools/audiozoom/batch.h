// batch.h - audiozoom IN... --out-dir DIR: the same options for each file.
#ifndef AUDIOZOOM_BATCH_H
#define AUDIOZOOM_BATCH_H

#include "args.h"

namespace audiozoom {

// Zooms every file of o.in into o.out_dir under its own name (its extension
// replaced by --type, if given), each in a process of its own, as many at
// once as there are cores: a process has its own library state, so the
// runs are independent. A failure is reported (one line, as for one file)
// without stopping the others. Checks the directory and the names before
// any work (throws UsageError). Returns the exit status: 0 if every file
// succeeded, else the highest of the failed runs' statuses.
int zoom_batch(const Options &o);

}  // namespace audiozoom

#endif  // AUDIOZOOM_BATCH_H
