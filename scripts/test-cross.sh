#!/usr/bin/env bash
# Builds the library and the unit tests for ARMv5TE (soft-float) and AArch64
# with the Debian cross compilers and runs the whole suite under qemu-user.
# Also checks the instruction-level promises of the two builds:
#   - AArch64: no fused multiply-add anywhere in the library (the float mix
#     must round after every operation, -ffp-contract=off);
#   - ARMv5TE: built for v5TE, no floating-point coprocessor instructions
#     (soft-float: every float operation is an IEEE single-precision call),
#     and the objects of the exported ARM variants contain the DSP
#     instructions they are written for;
#   - both: guest instruction counts of the chain and its kernels within
#     the bounds of bench/icount/bounds.txt (scripts/icount.sh --check).
# Usage: scripts/test-cross.sh [preset...]   (default: armv5te aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
presets=("$@")
if (( ${#presets[@]} == 0 )); then presets=(armv5te aarch64); fi

lib_of() { echo "build/$1/src/lib_Tovelin_AudioZoom_v102.so"; }

check_aarch64() {
  local lib fused
  lib="$(lib_of aarch64)"
  fused="$(aarch64-linux-gnu-objdump -d "$lib" | grep -cE '\s(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\s' || true)"
  if (( fused != 0 )); then
    echo "error: ${lib} contains ${fused} fused multiply-add instructions" >&2
    return 1
  fi
  echo "aarch64: no fused multiply-add in the library"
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
  # Each ARM kernel object must hold the instructions it is written for.
  local objs=build/armv5te/src/CMakeFiles/az_objects.dir entry obj insn
  for entry in spectral/fft_hi16_armv5e:smulwb,smulwt spectral/framing_hi16:smulwb,smulwt \
               conditioning/limiter_steps_armv5e:smulwb,smulwt conditioning/limiter_steps:smull,smlal \
               separation/second_form:clz,smull; do
    obj="${objs}/${entry%%:*}.cpp.o"
    for insn in $(tr , ' ' <<<"${entry##*:}"); do
      if ! arm-linux-gnueabi-objdump -d "$obj" | grep -E "\s${insn}\s" >/dev/null; then
        echo "error: ${obj} has no ${insn}: the ARMv5TE kernels are not built" >&2
        return 1
      fi
    done
  done
  echo "armv5te: v5TE, soft-float, no coprocessor instructions; ARM variants use SMULWx/SMULL/SMLAL/CLZ"
}

# Every preset runs even when an earlier one fails; the exit status is 1 if
# any step of any preset failed.
failed=()
for preset in "${presets[@]}"; do
  echo "=== ${preset} (qemu-user) ==="
  start=${SECONDS}
  if cmake --preset "${preset}" >/dev/null && cmake --build --preset "${preset}" -j "${jobs}" &&
     "check_${preset}" && ctest --preset "${preset}" -j "${jobs}" &&
     bash scripts/icount.sh --check "${preset}"; then
    echo "${preset}: passed in $(( SECONDS - start )) s"
  else
    echo "${preset}: FAILED after $(( SECONDS - start )) s"
    failed+=("${preset}")
  fi
done
if (( ${#failed[@]} != 0 )); then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
