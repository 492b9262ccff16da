# ARMv5TE, soft-float, Linux EABI (Debian's g++-arm-linux-gnueabi).
# The test binaries run under qemu-user on an ARM926EJ-S, which rejects any
# instruction newer than ARMv5TE.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv5te)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(AZ_TARGET_SYSROOT /usr/arm-linux-gnueabi)

# The compiler's default is already ARMv5TE, ARM state, soft-float; say so
# explicitly so that a differently configured compiler cannot change it.
set(CMAKE_C_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -marm -mfloat-abi=soft")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm;-cpu;arm926;-L;${AZ_TARGET_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${AZ_TARGET_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
