#!/usr/bin/env bash
# No weak (COMDAT) function of the given objects holds a VEX-encoded
# instruction. The linker keeps one copy of each weak function for every
# caller; a copy compiled for AVX2 would then run on x86-64 processors
# without it. VEX instructions are the AT&T mnemonics that begin with v
# (vmovdqu, vpaddd, vzeroupper, ...) and any ymm register.
# Usage: weak_vex_check.sh NM OBJDUMP OBJECT...
set -euo pipefail
nm_tool=$1 objdump_tool=$2
shift 2
status=0
checked=0
for obj in "$@"; do
  symbols="$("${nm_tool}" --defined-only "${obj}")"
  mapfile -t weak < <(awk '$2 == "W" { print $3 }' <<<"${symbols}")
  (( ${#weak[@]} == 0 )) && continue
  for sym in "${weak[@]}"; do
    checked=$((checked + 1))
    if "${objdump_tool}" -d --no-show-raw-insn "--disassemble=${sym}" "${obj}" |
       grep -E '^\s+[0-9a-f]+:\s+v[a-z0-9]+\s|%ymm' >/dev/null; then
      echo "error: weak function ${sym} in ${obj} holds VEX instructions" >&2
      status=1
    fi
  done
done
echo "${checked} weak functions checked in $# objects"
exit "${status}"
