// fast_forms.h - the record of the chain's hot kernels, one member per
// kernel of AZ_KERNELS (kernels.h), and its selection by tiers.
//
// Each member computes exactly what its portable kernel computes, bit for
// bit, on every input. The record is filled once, when the library is
// loaded, with the highest tier this build holds and this CPU runs; the
// environment variable AZ_PORTABLE=1, or a build with AZ_FAST_FORMS=OFF,
// keeps the portable kernels. Internal to the library; nothing here is
// exported.
#ifndef AZ_FAST_FORMS_H
#define AZ_FAST_FORMS_H

#include "kernels.h"

// The tiers of this build, lowest first: portable, then AZ_TIERS in order
// (avx2; armv5e; armv5e, neon; neon; wasm).
enum class AzTier : int {
    portable,
#define AZ_TIER_ENUMERATOR(isa, runs) isa,
    AZ_TIERS(AZ_TIER_ENUMERATOR)
#undef AZ_TIER_ENUMERATOR
};

// The highest tier of this build (portable where it has none).
#define AZ_TIER_ONE_MORE(isa, runs) +1
inline constexpr AzTier kAzTopTier = static_cast<AzTier>(0 AZ_TIERS(AZ_TIER_ONE_MORE));
#undef AZ_TIER_ONE_MORE

struct AzFastForms {
#define AZ_KERNEL_MEMBER(stem, ret, params, portable) az::kernel::stem *stem;
    AZ_KERNELS(AZ_KERNEL_MEMBER)
#undef AZ_KERNEL_MEMBER
    // The tier whose forms these are, and its name ("portable", "avx2",
    // "armv5e", "neon", ...).
    AzTier tier;
    const char *isa;
};

// The forms the chain calls.
const AzFastForms &az_fast_forms() noexcept;

#if defined(AZ_ARMV5E_FAST_FORMS)
// Whether the ARMv5TE tier is selected: the exported ARM variants that have
// a portable twin (fft_hi16.cpp, limiter_steps.cpp, second_form.cpp) take
// their ARMv5TE bodies then, and their portable ones under AZ_PORTABLE=1.
inline bool az_armv5e_selected() noexcept { return az_fast_forms().tier >= AzTier::armv5e; }
#endif

// The record of a tier: the portable kernels, replaced by the forms of each
// tier up to t; t is lowered to the highest tier this CPU runs.
AzFastForms az_tier_forms(AzTier t) noexcept;

// The highest tier this build holds and this CPU runs.
AzTier az_cpu_tier() noexcept;

// Tests, benchmarks and the fuzz target: the chain calls the forms of tier
// t (lowered to what the CPU runs); returns the tier taken. Not
// thread-safe; never called on the processing path.
AzTier az_select_tier(AzTier t) noexcept;

#endif  // AZ_FAST_FORMS_H
