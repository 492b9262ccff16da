#!/usr/bin/env bash
# Builds the library and the unit tests for ARMv5TE (soft-float), AArch64
# and ARMv7-A (Thumb-2, NEON, hard-float) with the Debian cross compilers
# and runs the whole suite under qemu-user, the presets side by side.
# Also checks the instruction-level promises of the builds:
#   - AArch64: no fused multiply-add anywhere in the library (the float mix
#     must round after every operation, -ffp-contract=off);
#   - ARMv5TE: built for v5TE, no floating-point coprocessor instructions
#     (soft-float: every float operation is an IEEE single-precision call),
#     and the objects of the exported ARM variants contain the DSP
#     instructions they are written for;
#   - ARMv7-A: Thumb-2 with the VFP calling convention, no fused
#     multiply-add and no integer divide (Cortex-A9 has neither), the NEON
#     forms built; the fast forms, the golden digest and the chain once more
#     on a Cortex-A9 (qemu-arm -cpu cortex-a9), the suite itself on a
#     Cortex-A15;
#   - AArch64 and ARMv7-A: the NEON sources accepted by clang, as Android's
#     NDK compiles them;
#   - all: guest instruction counts of the chain and its kernels within
#     the bounds of bench/icount/bounds.txt (scripts/icount.sh --check).
# Usage: scripts/test-cross.sh [preset...]   (default: armv5te aarch64 armv7)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${AZ_JOBS:-$(nproc)}"
presets=("$@")
if (( ${#presets[@]} == 0 )); then presets=(armv5te aarch64 armv7); fi

# The shared library of a preset's build, as CMake names it there.
lib_of() { cat "build/$1/az-library-path"; }

# Whether function SYM of LIB holds each of the instructions INSN,...
has_insns() {
  local objdump="$1" lib="$2" sym="$3" insn code
  code="$("${objdump}" -d --no-show-raw-insn "--disassemble=${sym}" "${lib}")"
  for insn in $(tr , ' ' <<<"$4"); do
    if ! grep -E "\s${insn}(\.[a-z0-9]+)?\s" <<<"${code}" >/dev/null; then
      echo "error: ${sym} in ${lib} has no ${insn}" >&2
      return 1
    fi
  done
}

# The NEON forms as clang sees them, the compiler of Android's NDK: its
# <arm_neon.h> differs from GCC's (macros where GCC has functions, other
# intrinsics for 32-bit ARM). Syntax and inline-asm checks only, a few
# seconds; the full clang build is cmake/toolchains/armv7-thumb-clang.cmake.
check_clang_neon() {
  local target="$1" sysroot="$2" f
  shift 2
  for f in src/*/*_neon.cpp; do
    clang++ --target="${target}" "$@" -std=c++20 -DAZ_BUILDING_LIBRARY -Iinclude -Isrc -isystem "${sysroot}/include" \
      -fsyntax-only -Wall -Wextra -Werror "$f" || { echo "error: clang (${target}) rejects $f" >&2; return 1; }
  done
}

check_aarch64() {
  local lib fused
  lib="$(lib_of aarch64)"
  fused="$(aarch64-linux-gnu-objdump -d "$lib" | grep -cE '\s(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\s' || true)"
  if (( fused != 0 )); then
    echo "error: ${lib} contains ${fused} fused multiply-add instructions" >&2
    return 1
  fi
  check_clang_neon aarch64-linux-gnu /usr/aarch64-linux-gnu -DAZ_NEON_FAST_FORMS || return 1
  echo "aarch64: no fused multiply-add in the library; the NEON forms pass clang"
}

check_armv5te() {
  local lib vfp
  lib="$(lib_of armv5te)"
  if ! arm-linux-gnueabi-readelf -A "$lib" | grep -E 'Tag_CPU_arch: v5TE$' >/dev/null; then
    echo "error: ${lib} is not built for ARMv5TE" >&2
    return 1
  fi
  if arm-linux-gnueabi-readelf -A "$lib" | grep -E 'Tag_(FP_arch|ABI_VFP_args)' >/dev/null; then
    echo "error: ${lib} uses the hardware floating-point ABI" >&2
    return 1
  fi
  vfp="$(arm-linux-gnueabi-objdump -d "$lib" | grep -cE '\s(v[a-z]+(\.f32|\.f64)?|mcr|mrc|cdp|ldc|stc)\s' || true)"
  if (( vfp != 0 )); then
    echo "error: ${lib} contains ${vfp} coprocessor instructions" >&2
    return 1
  fi
  # Each exported ARM variant (or the ARMv5TE body it takes) must hold the
  # instructions it is written for.
  local entry
  for entry in az_fft_radix2_dit_sp_arm_armv5e:smulwb,smulwt az_ifft_radix2_dif_sp_arm_armv5e:smulwb,smulwt \
               az_fill_cpxbuf_16bit_arm:smulwt az_overlabadd_16bit_asm:smulwb az_overlabadd_asm3:smulwt \
               az_Limiter_Windowing_arm_armv5e:smulwb,smulwt az_Limiter_Windowing_arm3_armv5e:smulwt \
               az_Limiter_Apply_CompGain_arm:smull,smlal az_direct_ambient_seperation_proc_arm:clz,smull; do
    has_insns arm-linux-gnueabi-objdump "${lib}" "${entry%%:*}" "${entry##*:}" || return 1
  done
  echo "armv5te: v5TE, soft-float, no coprocessor instructions; ARM variants use SMULWx/SMULL/SMLAL/CLZ"
}

check_armv7() {
  local lib attrs bad
  lib="$(lib_of armv7)"
  attrs="$(arm-linux-gnueabihf-readelf -A "$lib")"
  if ! grep -E 'Tag_CPU_arch: v7$' <<<"${attrs}" >/dev/null || ! grep -E 'Tag_THUMB_ISA_use: Thumb-2' <<<"${attrs}" >/dev/null ||
     ! grep -E 'Tag_ABI_VFP_args: VFP registers' <<<"${attrs}" >/dev/null; then
    echo "error: ${lib} is not ARMv7-A Thumb-2 hard-float" >&2
    return 1
  fi
  # VFMA/VFMS would fuse the float mix and do not exist on a Cortex-A9;
  # nor does SDIV/UDIV.
  bad="$(arm-linux-gnueabihf-objdump -d "$lib" | grep -cE '\s(vfma|vfms|vfnma|vfnms|sdiv|udiv)(\.[a-z0-9]+)?\s' || true)"
  if (( bad != 0 )); then
    echo "error: ${lib} contains ${bad} fused multiply-add or divide instructions" >&2
    return 1
  fi
  # The NEON transform (az::fft_forward_neon) is built for ARMv7-A.
  has_insns arm-linux-gnueabihf-objdump "${lib}" _ZN2az16fft_forward_neonEP10ComplexQ31iPK10ComplexQ15 vmull ||
    return 1
  check_clang_neon arm-linux-gnueabi /usr/arm-linux-gnueabi -march=armv7-a -mthumb -mfpu=neon -mfloat-abi=softfp \
    -DAZ_NEON_FAST_FORMS -DAZ_ARMV5E_FAST_FORMS -DAZ_ARMV7_FAST_FORMS || return 1
  echo "armv7: v7 Thumb-2 hard-float, NEON forms built, no fused multiply-add, no integer divide; they pass clang"
}

# The tests of the ARMv7-A forms and of the whole chain on a Cortex-A9,
# which has no integer divide: the forms must not need it.
run_armv7_cortex_a9() {
  local filter='KernelForms.*:*FastForm*:FastForms*:Golden.*:Chain.*:Separation*:Arm*'
  qemu-arm -cpu cortex-a9 -L /usr/arm-linux-gnueabihf build/armv7/tests/az_tests --gtest_filter="${filter}" \
    --gtest_brief=1 &&
    AZ_PORTABLE=1 qemu-arm -cpu cortex-a9 -L /usr/arm-linux-gnueabihf build/armv7/tests/az_tests \
      --gtest_filter='Golden.*:Chain.*' --gtest_brief=1 &&
    echo "armv7: fast forms, golden digest and chain pass on a Cortex-A9"
}

run_preset() {
  local preset="$1"
  cmake --preset "${preset}" >/dev/null && cmake --build --preset "${preset}" -j "${jobs}" &&
    "check_${preset}" && ctest --preset "${preset}" -j "${jobs}" &&
    if [[ "${preset}" == armv7 ]]; then run_armv7_cortex_a9; fi &&
    bash scripts/icount.sh --check "${preset}"
}

# The counting plugin once, before the presets count side by side.
bash scripts/icount-plugin.sh >/dev/null

# The presets run side by side, each into its log, printed when it ends;
# every preset runs even when another fails; the exit status is 1 if any
# step of any preset failed.
declare -A pids
for preset in "${presets[@]}"; do
  mkdir -p "build/${preset}"
  ( start=${SECONDS}
    if run_preset "${preset}"; then
      echo "${preset}: passed in $(( SECONDS - start )) s"
    else
      echo "${preset}: FAILED after $(( SECONDS - start )) s"
      exit 1
    fi ) >"build/${preset}/test-cross.log" 2>&1 &
  pids[${preset}]=$!
done
failed=()
for preset in "${presets[@]}"; do
  status=0
  wait "${pids[${preset}]}" || status=1
  echo "=== ${preset} (qemu-user) ==="
  cat "build/${preset}/test-cross.log"
  if (( status != 0 )); then failed+=("${preset}"); fi
done
if (( ${#failed[@]} != 0 )); then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
