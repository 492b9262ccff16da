#!/usr/bin/env bash
# Builds the library for WebAssembly (wasm32, emscripten) and runs its tests:
#   - the golden digest, the stream, chain and wrapper tests under node
#     (ctest --preset wasm);
#   - the npm package (build/wasm/package) under node's test runner, bit for
#     bit against the native audiozoom tool's output written in the same run,
#     and installed from its `npm pack` tarball into an empty folder offline;
#   - the page (build/wasm/site) in headless Chromium over the DevTools
#     protocol.
# Usage: scripts/wasm.sh [--tool PATH] [--screenshot]
#   --tool PATH    a native audiozoom tool already built (scripts/test.sh
#                  passes build/default's); without it the tool is built with
#                  the default preset
#   --screenshot   also writes the page's screenshot docs/figures/web_page.png
#   --bench        builds, then runs only the speed benchmark under node
#                  (web/bench_wasm.cpp; the table of docs/performance.md)
set -euo pipefail
cd "$(dirname "$0")/.."
root="${PWD}"

tool=""
screenshot=""
bench=0
while (( $# > 0 )); do
  case "$1" in
    --tool) tool="$(realpath "$2")"; shift 2 ;;
    --screenshot) screenshot="${root}/docs/figures/web_page.png"; shift ;;
    --bench) bench=1; shift ;;
    *) echo "usage: scripts/wasm.sh [--tool PATH] [--screenshot] [--bench]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh --wasm
jobs="$(nproc)"
(( jobs > 6 )) && jobs=6

# Debian's emscripten keeps a frozen prebuilt cache of its system libraries:
# a writable copy per build tree (EM_CACHE alone, pointing elsewhere, finds
# no cache files). Node.js does not search /usr/share/nodejs, where the
# emscripten package's JavaScript dependencies are.
mkdir -p build
if [[ ! -d build/emscripten-cache ]]; then
  cp -a /usr/share/emscripten/cache build/emscripten-cache.tmp
  mv build/emscripten-cache.tmp build/emscripten-cache
fi
export EM_CACHE="${root}/build/emscripten-cache"
export NODE_PATH=/usr/share/nodejs

echo "=== wasm (node) ==="
start=${SECONDS}
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "${jobs}"
if (( bench )); then
  echo "The build without SIMD:"
  node --no-experimental-fetch build/wasm/web/az_wasm_bench_portable.js
  echo "The SIMD build (its portable kernels and its SIMD forms):"
  node --no-experimental-fetch build/wasm/web/az_wasm_bench.js
  exit 0
fi
ctest --preset wasm -j "${jobs}"
echo "wasm: library tests passed in $(( SECONDS - start )) s"

# The native tool that writes the reference outputs.
if [[ -z "${tool}" ]]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "${jobs}" --target audiozoom
  tool="${root}/build/default/tools/audiozoom"
fi

# The tests' npm packages (DevTools protocol client, TypeScript), exactly as
# web/package-lock.json records them.
(cd web && npm ci --no-audit --no-fund --loglevel=error)

echo "=== wasm package and page (node --test, headless Chromium) ==="
AZ_TOOL="${tool}" AZ_SCREENSHOT="${screenshot}" node --test web/test/package.test.mjs web/test/page.test.mjs
echo "=== wasm package, portable build (AZ_PORTABLE=1) ==="
AZ_TOOL="${tool}" AZ_PORTABLE=1 node --test web/test/package.test.mjs
