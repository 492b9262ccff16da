#!/usr/bin/env bash
# Builds the library and the audiozoom tool, then runs the built-in demo:
# a synthetic stereo scene zoomed at several positions, written to demo-out/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target audiozoom
./build/default/tools/audiozoom demo "${1:-demo-out}"
