#!/usr/bin/env bash
# Cycle view of the chain and its kernels on two ARM cores: per kernel call
# and per 256-frame block, instructions (counted under qemu-user) and cycles
# from a core model, for the portable kernels and the selected fast forms.
#   aarch64  Cortex-A55 (in order, dual issue) by llvm-mca-14 -mcpu=cortex-a55
#   armv5te  ARM926EJ-S by the latency table stated in bench/cycles.py
# Each translated block's cycles are weighted by how often it ran, counted by
# the plugin of tools/icount in its per-block mode; drivers, scene and
# instruction counts are those of scripts/icount.sh, which this runs.
# A model, not a measurement: bench/cycles.py says what it leaves out.
#
# Usage: bench/cycles.sh [--top N] [preset...]   (default: aarch64 armv5te)
#   --top N  also list each fast kernel's N most costly blocks by function
# Installs what it needs (scripts/install-deps.sh --cross: cross compilers,
# qemu-user, llvm-14).
set -euo pipefail
cd "$(dirname "$0")/.."

top=0
if [[ "${1:-}" == "--top" ]]; then top="$2"; shift 2; fi
presets=("$@")
if (( ${#presets[@]} == 0 )); then presets=(aarch64 armv5te); fi

bash scripts/install-deps.sh --cross >/dev/null
for preset in "${presets[@]}"; do
  bash scripts/icount.sh --blocks "${preset}" >/dev/null
  /usr/bin/python3 bench/cycles.py --preset "${preset}" --log "build/${preset}/icount.log" \
    --kernels-exe "build/${preset}/bench/icount/az_icount_kernels" --top "${top}"
done
