#!/usr/bin/env bash
# Installs the Debian packages the build needs. Usage:
#   scripts/install-deps.sh          native build, tests, benchmarks, tool,
#                                    Python module and figures
#   scripts/install-deps.sh --cross  also the ARM cross compilers, qemu-user
#                                    and clang with its fuzzer runtime
#   scripts/install-deps.sh --wasm   also emscripten, Node.js with npm and
#                                    Chromium (the WebAssembly build, its npm
#                                    package and page: scripts/wasm.sh)
#   scripts/install-deps.sh --quality  also what scripts/quality.sh needs
# The options combine.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          libgtest-dev googletest libbenchmark-dev
          libfftw3-dev libkissfft-dev libsndfile1-dev)
packages+=(libavformat-dev libavcodec-dev libswresample-dev libavutil-dev)  # the tool's containers and pipes
packages+=(libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good)  # GStreamer element, its tests' tools and wav elements
packages+=(lv2-dev lilv-utils liblilv-dev sordi ffmpeg)  # LV2 plug-in; its tests' hosts (a lilv host among them) and validator
packages+=(pipewire pipewire-bin wireplumber dbus-daemon)  # the plug-in in PipeWire's filter-chain, headless
packages+=(pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib)  # Python module, its tests, figures
packages+=(python3-pip python3-setuptools python3-wheel python3-venv python3-soundfile)  # pip's build of the package; README example
packages+=(valgrind)  # memcheck over the tool and a host-call driver
for option in "$@"; do
  case "${option}" in
    --cross)
      packages+=(g++-arm-linux-gnueabi g++-arm-linux-gnueabihf g++-aarch64-linux-gnu qemu-user clang libclang-rt-14-dev)
      packages+=(llvm-14)  # llvm-mc-14 and llvm-mca-14 for the cycle view (bench/cycles.sh)
      ;;
    --wasm)
      packages+=(emscripten chromium)
      # Node.js and npm may come from elsewhere than Debian (a newer Node.js
      # brings its own npm, which Debian's npm package would conflict with):
      # Debian's are installed only where none is on PATH.
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    --quality)
      packages+=(espeak-ng python3-scipy)  # scenes: speech, resampling and reverberation
      ;;
    *) echo "install-deps.sh: unknown option ${option}" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

SUDO=""
if [[ "$(id -u)" != 0 ]]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
