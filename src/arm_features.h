// arm_features.h - compile-time selection of the ARM-instruction kernels.
//
// AZ_ARM_DSP is 1 when compiling for 32-bit ARM with the DSP multiplies of
// ARMv5TE (SMULWB/SMULWT, SMULL/SMLAL) and CLZ. Files under src/*/arm/ are
// compiled only then (#if AZ_ARM_DSP); the portable forms of the exported
// variants (the *_arm.cpp files beside the reference kernels) are compiled
// everywhere else (#if !AZ_ARM_DSP). Both give identical results.
#ifndef AZ_ARM_FEATURES_H
#define AZ_ARM_FEATURES_H

#if defined(__arm__) && !defined(__aarch64__) && defined(__ARM_FEATURE_DSP) && !defined(AZ_FORCE_PORTABLE)
#define AZ_ARM_DSP 1
#else
#define AZ_ARM_DSP 0
#endif

#endif
