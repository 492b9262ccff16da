// target_avx2.h - AZ_AVX2_BEGIN and AZ_AVX2_END around the code of an AVX2
// form file, after all its includes: every function defined between them is
// compiled for AVX2 (a per-function target, as if each carried
// __attribute__((target("avx2")))), and nothing else is. The inline
// functions and templates of the headers keep the plain x86-64 target, even
// where an AVX2 form instantiates them, so no weak copy that the linker may
// keep for code running on any x86-64 holds an AVX2 instruction; they are
// still inlined into the AVX2 forms.
#ifndef AZ_TARGET_AVX2_H
#define AZ_TARGET_AVX2_H

#if defined(__clang__)
#define AZ_AVX2_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define AZ_AVX2_END _Pragma("clang attribute pop")
#else
#define AZ_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define AZ_AVX2_END _Pragma("GCC pop_options")
#endif

#endif  // AZ_TARGET_AVX2_H
