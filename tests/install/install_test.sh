#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds and runs a small C
# program and a small C++ program against it, from a temporary directory
# outside the source and build trees: through CMake's find_package (shared
# and static targets) and through pkg-config (shared library). The C++
# program is compiled with the compiler's default standard.
#   install_test.sh BUILD_DIR LIBDIR CMAKE GENERATOR C_COMPILER CXX_COMPILER
set -euo pipefail
build="$1" libdir="$2" cmake="$3" generator="$4" cc="$5" cxx="$6"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/az_install_test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"
for f in "$libdir/lib_Tovelin_AudioZoom_v102.so" "$libdir/libtovelin_audiozoom.a" \
         include/tovelin_audiozoom.h include/tovelin_audiozoom.hpp \
         "$libdir/pkgconfig/tovelin-audiozoom.pc" \
         "$libdir/cmake/TovelinAudioZoom/TovelinAudioZoomConfig.cmake" \
         "$libdir/cmake/TovelinAudioZoom/TovelinAudioZoomConfigVersion.cmake" \
         share/doc/tovelin-audiozoom/LICENSE; do
  [[ -f "$prefix/$f" ]] || { echo "not installed: $f"; exit 1; }
done
grep -qx "License: BSD-2-Clause" "$prefix/$libdir/pkgconfig/tovelin-audiozoom.pc" ||
  { echo "the pkg-config file does not name the licence BSD-2-Clause"; exit 1; }
cp -r "$here/consumer" "$work/src"

echo "--- find_package"
"$cmake" -S "$work/src" -B "$work/build" -G "$generator" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log"
"$cmake" --build "$work/build" >"$work/build.log"
"$work/build/consumer"
"$work/build/consumer_static"
"$work/build/consumer_cxx"

echo "--- pkg-config"
export PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig"  # this prefix's files only
"$cc" -std=c11 -Wall -Wextra -Werror "$work/src/consumer.c" -o "$work/consumer_pc" \
  $(pkg-config --cflags --libs tovelin-audiozoom)
LD_LIBRARY_PATH="$prefix/$libdir" "$work/consumer_pc"
"$cxx" -Wall -Wextra -Werror "$work/src/consumer.cpp" -o "$work/consumer_cxx_pc" \
  $(pkg-config --cflags --libs tovelin-audiozoom)
LD_LIBRARY_PATH="$prefix/$libdir" "$work/consumer_cxx_pc"
