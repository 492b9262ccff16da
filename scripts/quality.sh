#!/usr/bin/env bash
# Measures what the effect does on scenes of known parts (speech from
# espeak-ng, generated music and noise; independent noise, diffuse
# reverberant music or a hard-left talker around a centred source) against
# FFmpeg's surround centre extraction and a mid/side gain at the same zoom
# law, and rewrites docs/quality.md and docs/figures/quality_*.png. Sets up
# what it needs (Debian packages), builds the tool (default preset), then
# runs tools/quality/run_quality.py with Debian's /usr/bin/python3. Not part
# of the test suite; about a minute on 6 cores, a few on 2.
#   scripts/quality.sh [--quick]   --quick: a third of the scenes, two zooms,
#                                  into build/quality/ instead of docs/
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --quality
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target audiozoom
mkdir -p build/quality
docs=docs data=build/quality/data.json
if [[ "${1:-}" == "--quick" ]]; then docs=build/quality/docs data=build/quality/quick.json; fi
MPLBACKEND=Agg PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tools/quality/run_quality.py \
  build/default/tools/audiozoom "$docs" --data "$data" \
  --jobs "$(( $(nproc) < 6 ? $(nproc) : 6 ))" "$@"
echo "written: $docs/quality.md, $docs/figures/quality_*.png (every measurement: $data)"
