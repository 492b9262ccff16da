// arm_features.h - compile-time selection of the ARMv5TE forms.
//
// AZ_ARM_DSP is 1 when compiling for 32-bit ARM with the DSP multiplies of
// ARMv5TE (SMULWB/SMULWT, SMULL/SMLAL) and CLZ. It is the one switch of the
// fast forms: fixed_point.h then takes its multiply-high and leading-zero
// helpers from fixed_point_armv5e.h, each X_armv5e.cpp is compiled (#if
// AZ_ARM_DSP) and the part of its portable twin X.cpp that it replaces is
// not (#if !AZ_ARM_DSP). Both forms give identical results.
#ifndef AZ_ARM_FEATURES_H
#define AZ_ARM_FEATURES_H

#if defined(__arm__) && !defined(__aarch64__) && defined(__ARM_FEATURE_DSP) && !defined(AZ_FORCE_PORTABLE)
#define AZ_ARM_DSP 1
#else
#define AZ_ARM_DSP 0
#endif

#endif
