# ARMv7-A Linux, hard-float EABI (Debian's g++-arm-linux-gnueabihf): Thumb-2,
# NEON, VFPv4 with 32 double registers, as the Android armeabi-v7a build
# (which differs in its float calling convention only). The test binaries
# run under qemu-user on a Cortex-A15; scripts/test-cross.sh runs the fast
# forms' tests a second time on a Cortex-A9, which has no integer divide and
# no fused multiply-add (nothing here uses either: the build checks).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(AZ_TARGET_SYSROOT /usr/arm-linux-gnueabihf)

# Debian's armhf default is already ARMv7-A Thumb-2 hard-float, but with
# VFPv3-D16 and no NEON; say all of it so that no compiler default changes it.
set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mthumb -mfpu=neon-vfpv4 -mfloat-abi=hard")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mthumb -mfpu=neon-vfpv4 -mfloat-abi=hard")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm;-cpu;cortex-a15;-L;${AZ_TARGET_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${AZ_TARGET_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
