#!/usr/bin/env bash
# Builds the TCG counting plugin of tools/icount for the host, against the
# installed qemu's qemu-plugin.h (scripts/qemu-plugin-header.sh), when it is
# missing or older than its source, and prints its path.
# Usage: scripts/icount-plugin.sh   (from anywhere; the path is relative to the tree)
set -euo pipefail
cd "$(dirname "$0")/.."
header_dir="$(bash scripts/qemu-plugin-header.sh)"
plugin=build/icount-plugin/libicount.so
mkdir -p "$(dirname "${plugin}")"
if [[ ! -f "${plugin}" || tools/icount/icount_plugin.c -nt "${plugin}" ]]; then
  # Built aside and moved into place, so that a count running meanwhile
  # never loads a half-written plugin.
  cc -O2 -shared -fPIC -Wall -Wextra -Werror -I"${header_dir}" \
     tools/icount/icount_plugin.c -o "${plugin}.$$"
  mv -f "${plugin}.$$" "${plugin}"
fi
echo "${plugin}"
