# ARMv7-A Thumb-2 with clang, soft-float calling convention, on Debian's
# arm-linux-gnueabi sysroot; the tests run under qemu-user on a Cortex-A9.
# The nearest this machine comes to the Android armeabi-v7a build (clang,
# Thumb-2, softfp, the forms of the armv7 preset: NEON and ARMv5TE), without
# the NDK's libc and C++ library. Not a preset; configure with
#   cmake -S . -B build/armv7-thumb-clang -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armv7-thumb-clang.cmake \
#     -DAZ_GTEST_FROM_SOURCE=ON -DAZ_BUILD_BENCH=OFF -DAZ_BUILD_TOOLS=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET arm-linux-gnueabi)
set(CMAKE_CXX_COMPILER_TARGET arm-linux-gnueabi)
set(CMAKE_ASM_COMPILER_TARGET arm-linux-gnueabi)
set(AZ_TARGET_SYSROOT /usr/arm-linux-gnueabi)

set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mthumb -mfloat-abi=softfp -mfpu=neon")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mthumb -mfloat-abi=softfp -mfpu=neon")
set(CMAKE_ASM_FLAGS_INIT "-march=armv7-a -mthumb -mfloat-abi=softfp -mfpu=neon")
# The GNU linker of the cross binutils; clang has no linker of its own here.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=bfd")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=bfd")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm;-cpu;cortex-a9;-L;${AZ_TARGET_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${AZ_TARGET_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
