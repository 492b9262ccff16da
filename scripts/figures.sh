#!/usr/bin/env bash
# Regenerates the README's figures in docs/figures/ from the library's own
# output: builds the Python module (default preset), then runs
# docs/make_figures.py with Debian's /usr/bin/python3.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target az_python
PYTHONPATH=build/default/python MPLBACKEND=Agg /usr/bin/python3 docs/make_figures.py "${1:-docs/figures}"
