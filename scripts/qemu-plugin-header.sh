#!/usr/bin/env bash
# Provides qemu-plugin.h, the TCG plugin interface of the installed qemu-user,
# and prints the directory that holds it. No Debian binary package ships the
# header (apt-file finds none in bookworm), so it comes from the qemu source
# package of the same version as the installed qemu-user:
#   - if apt has no source entries, deb-src entries mirroring its deb entries
#     are added (/etc/apt/sources.list.d/az-deb-src.*), then apt-get update;
#   - apt-get source --download-only qemu=<version> fetches the source files;
#   - only include/qemu/qemu-plugin.h is taken from the upstream tarball.
# The header is cached per version under ${XDG_CACHE_HOME:-~/.cache}/az-qemu-plugin/.
# Usage: scripts/qemu-plugin-header.sh   (needs root or sudo the first time)
set -euo pipefail

version="$(dpkg-query -W -f='${source:Version}' qemu-user)"
cache="${XDG_CACHE_HOME:-${HOME}/.cache}/az-qemu-plugin/${version//[:+~]/_}"
if [[ -f "${cache}/qemu-plugin.h" ]]; then
  echo "${cache}"
  exit 0
fi

SUDO=""
if [[ "$(id -u)" != 0 ]]; then SUDO="sudo"; fi
if ! apt-cache showsrc qemu 2>/dev/null | grep -q '^Version:'; then
  # The source entries mirror the binary entries apt already uses.
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" && "$f" != */az-deb-src.sources ]] || continue
      grep -q '^Types:.*\bdeb\b' "$f" || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f"
      echo
    done
  } | $SUDO tee /etc/apt/sources.list.d/az-deb-src.sources >/dev/null
  if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $SUDO tee /etc/apt/sources.list.d/az-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
# As root, apt downloads as its sandbox user _apt: the directory becomes
# that user's (not writable by anyone else); otherwise the caller downloads.
if [[ "$(id -u)" == 0 ]] && id _apt >/dev/null 2>&1; then chown _apt "${work}"; fi
(cd "${work}" && apt-get source --download-only -qq "qemu=${version}" >&2)
orig="$(ls "${work}"/qemu_*.orig.tar.* | head -n 1)"
tar -xf "${orig}" -C "${work}" --wildcards --strip-components=3 '*/include/qemu/qemu-plugin.h'
mkdir -p "${cache}"
mv "${work}/qemu-plugin.h" "${cache}/qemu-plugin.h"
echo "${cache}"
