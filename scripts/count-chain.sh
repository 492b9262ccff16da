#!/usr/bin/env bash
# Instruction counts of the whole chain under callgrind: 200 calls of 256
# frames at 48 kHz (bench/count/chain_blocks.cpp), with the fast forms and
# with AZ_PORTABLE=1, reported per call and, for the fast forms, per kernel
# (inclusive). Counts are repeatable where timings are not. The kernels are
# those of the list in src/kernels.h, in any of their forms, so the counts
# come out on any processor valgrind runs on. Needs the default build and
# valgrind. Usage: scripts/count-chain.sh [CALLS]
set -euo pipefail

calls="${1:-200}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/default/bench/az_chain_blocks"
[[ -x "$bin" ]] || { echo "$bin not built" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

for forms in fast portable; do
  env_portable=0
  [[ "$forms" == portable ]] && env_portable=1
  AZ_PORTABLE=$env_portable valgrind --tool=callgrind --callgrind-out-file="$out/$forms.out" \
    --toggle-collect=Orvalis_AudioZoom_Exe "$bin" "$calls" 2>"$out/$forms.log" | sed "s/^/$forms: /"
  total=$(grep -o 'Collected : [0-9]*' "$out/$forms.log" | grep -o '[0-9]*$')
  echo "$forms: $((total / calls)) instructions per 256-frame call"
done

# The kernels' functions, from the list: az::STEM_FORM for every stem and
# every form suffix its tier lists name, and the exported portable kernels.
list="$root/src/kernels.h"
stems="$(grep -oE '\bX\([a-z0-9_]+,' "$list" | sed -E 's/X\(|,//g' | sort -u | paste -sd'|')"
forms="$(grep -oE '\bF\([a-z0-9_]+,' "$list" | sed -E 's/F\(|,//g' | sort -u | paste -sd'|')"
exported="$(grep -oE '\baz_[A-Za-z0-9_]+\)' "$list" | tr -d ')' | sort -u | paste -sd'|')"
kernels="az::(${stems})_(${forms}|portable)\\(|[ :](${exported})\\(|az::block_chain|az::centre_(analysis|synthesis)"

echo
echo "fast forms, instructions per call by kernel (inclusive):"
callgrind_annotate --inclusive=yes "$out/fast.out" 2>/dev/null |
  awk -v c="$calls" -v kernels="$kernels" '$0 ~ kernels {
    gsub(",", "", $1); name = $0; sub(/^[^?]*\?\?\?:/, "", name); sub(/ \[.*$/, "", name)
    gsub(/\(anonymous namespace\)::/, "", name); sub(/\(.*$/, "", name)
    printf "  %8d  %s\n", $1 / c, name }'
