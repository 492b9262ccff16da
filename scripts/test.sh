#!/usr/bin/env bash
# Builds and runs every test: the optimised native build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, short seeded runs of
# the libFuzzer targets, and the ARMv5TE and AArch64 builds under qemu-user.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --cross
jobs="$(nproc)"

for preset in default sanitize fuzz; do
  echo "=== ${preset} ==="
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  ctest --preset "${preset}" -j "${jobs}"
done

bash scripts/test-cross.sh
