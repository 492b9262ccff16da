#!/usr/bin/env bash
# Builds and runs every test: the optimised native build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, short seeded runs of
# the libFuzzer targets, the ThreadSanitizer build of the concurrency tests,
# the ARMv5TE, AArch64 and ARMv7-A builds under qemu-user, and the
# WebAssembly build with its npm package and page (scripts/wasm.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --cross --wasm
jobs="$(nproc)"

wasm_pid=""
for preset in default sanitize fuzz; do
  echo "=== ${preset} ==="
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  ctest --preset "${preset}" -j "${jobs}"
  if [[ "${preset}" == default ]]; then
    # The WebAssembly build and its tests (against the native tool built
    # just now) run beside the other presets; their log follows at the end.
    bash scripts/wasm.sh --tool build/default/tools/audiozoom >build/wasm.log 2>&1 &
    wasm_pid=$!
  fi
done

# The ThreadSanitizer build of the concurrency tests (a minute on two
# cores) runs beside the cross builds; its log follows at the end.
mkdir -p build
(cmake --preset tsan >/dev/null && cmake --build --preset tsan -j "${jobs}" &&
   ctest --preset tsan -j "${jobs}") >build/tsan.log 2>&1 &
tsan_pid=$!

bash scripts/test-cross.sh

tsan_status=0
wait "${tsan_pid}" || tsan_status=$?
echo "=== tsan ==="
cat build/tsan.log
if (( tsan_status != 0 )); then
  echo "tsan: FAILED (log above)" >&2
  exit 1
fi

wasm_status=0
wait "${wasm_pid}" || wasm_status=$?
cat build/wasm.log
if (( wasm_status != 0 )); then
  echo "wasm: FAILED (scripts/wasm.sh, log above)" >&2
  exit 1
fi
