#!/usr/bin/env bash
# Guest instruction counts of the chain and its kernels under qemu-user, for
# ARMv5TE (qemu-arm -cpu arm926), AArch64 and ARMv7-A Thumb-2 (qemu-arm -cpu
# cortex-a15), with a TCG counting plugin
# (tools/icount/icount_plugin.c, built for the host by scripts/icount-plugin.sh).
#
# Prints, per preset, instructions per 256-frame block of the whole chain
# (and the MIPS that means at 48 kHz: per block x 48000 / 256) and per call
# of each kernel, each less the markers' own overhead. Counts, not timing:
# they depend only on the code and the input, so they repeat exactly.
#
# Usage: scripts/icount.sh [--check] [--blocks] [preset...]   (default: armv5te aarch64 armv7)
#   --check   fail when a count exceeds its bound in bench/icount/bounds.txt
#   --blocks  also log each interval's translated blocks and their counts in
#             build/PRESET/icount.log, for the cycle view (bench/cycles.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

check=0 blocks=""
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --check) check=1 ;;
    --blocks) blocks=",tbs=on" ;;
    *) echo "icount: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
presets=("$@")
if (( ${#presets[@]} == 0 )); then presets=(armv5te aarch64 armv7); fi

plugin="$(bash scripts/icount-plugin.sh)"

status=0
for preset in "${presets[@]}"; do
  case "${preset}" in
    armv5te) cross=arm-linux-gnueabi; run=(qemu-arm -cpu arm926 -L /usr/arm-linux-gnueabi) ;;
    aarch64) cross=aarch64-linux-gnu; run=(qemu-aarch64 -L /usr/aarch64-linux-gnu) ;;
    armv7) cross=arm-linux-gnueabihf; run=(qemu-arm -cpu cortex-a15 -L /usr/arm-linux-gnueabihf) ;;
    *) echo "icount: no emulator for preset ${preset}" >&2; exit 2 ;;
  esac
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "$(nproc)" --target az_icount_chain az_icount_kernels >/dev/null
  log="build/${preset}/icount.log"
  : >"${log}"
  exe_dir="build/${preset}/bench/icount"
  marks() {
    "${cross}-nm" "$1" | awk '$3 == "az_icount_start" { a = "0x" $1 } $3 == "az_icount_stop" { b = "0x" $1 }
                              END { printf "start=%s,stop=%s", a, b }'
  }
  # The chain: once with the portable kernels (AZ_PORTABLE=1), once with
  # the selected forms; then the kernels, which label both themselves.
  for mode in portable fast; do
    env_portable=0; [[ "${mode}" == portable ]] && env_portable=1
    AZ_PORTABLE="${env_portable}" "${run[@]}" -plugin "${plugin},$(marks "${exe_dir}/az_icount_chain")${blocks}" \
      "${exe_dir}/az_icount_chain" 2>&1 >/dev/null | sed -e "s/^label /label ${mode}:/" -e "s/^digest /digest ${mode} /" >>"${log}"
  done
  "${run[@]}" -plugin "${plugin},$(marks "${exe_dir}/az_icount_kernels")${blocks}" \
    "${exe_dir}/az_icount_kernels" 2>>"${log}" >/dev/null || { grep "^error" "${log}" >&2; exit 1; }
  echo "=== ${preset}: guest instructions per call, less the markers' overhead ==="
  awk -v preset="${preset}" -v check="${check}" -v bounds=bench/icount/bounds.txt \
    -f scripts/icount-report.awk "${log}" || status=1
done
exit "${status}"
