// fast_forms.cpp - selection of the hot kernels' forms by tiers, once at
// load time.
#include "fast_forms.h"

#include <cstdlib>
#include <cstring>

#include "tovelin_audiozoom.h"

namespace {

constexpr AzFastForms kPortable{
#define AZ_PORTABLE_MEMBER(stem, ret, params, portable) .stem = portable,
    AZ_KERNELS(AZ_PORTABLE_MEMBER)
#undef AZ_PORTABLE_MEMBER
    .tier = AzTier::portable,
    .isa = "portable"};

// Whether the CPU runs tier t: each tier's condition of AZ_TIERS.
[[maybe_unused]] bool cpu_runs(AzTier t) noexcept {
#if defined(__x86_64__)
    __builtin_cpu_init();
#endif
    switch (t) {
#define AZ_TIER_CASE(isa, runs) \
    case AzTier::isa:           \
        return runs;
        AZ_TIERS(AZ_TIER_CASE)
#undef AZ_TIER_CASE
        case AzTier::portable:
            break;
    }
    return true;
}

// Constant-initialised, so any use before the selection below runs sees the
// portable kernels.
AzFastForms g_forms = kPortable;

// Load-time selection; AZ_PORTABLE=1 keeps the portable kernels.
struct Selector {
    Selector() noexcept {
        const char *env = std::getenv("AZ_PORTABLE");
        const bool portable = env != nullptr && std::strcmp(env, "1") == 0;
        g_forms = az_tier_forms(portable ? AzTier::portable : az_cpu_tier());
    }
};
const Selector g_selector;

}  // namespace

AzFastForms az_tier_forms([[maybe_unused]] AzTier t) noexcept {
    AzFastForms f = kPortable;
    // The ladder: each tier up to t that the CPU runs lays its forms over
    // the record of the tiers below.
#define AZ_TIER_FORM(name, stem) f.stem = az::stem##_##name;
#define AZ_TIER_STEP(name, runs)                                \
    if (t < AzTier::name || !cpu_runs(AzTier::name)) return f;  \
    AZ_FORMS_##name(AZ_TIER_FORM) f.tier = AzTier::name;        \
    f.isa = #name;
    AZ_TIERS(AZ_TIER_STEP)
#undef AZ_TIER_STEP
#undef AZ_TIER_FORM
#if defined(AZ_ARMV7_FAST_FORMS)
    // ARMv7's NEON tier keeps ARMv5TE forms (kernels.h): its name says so.
    if (f.tier == AzTier::neon) f.isa = "neon+armv5e";
#endif
    return f;
}

AzTier az_cpu_tier() noexcept { return az_tier_forms(kAzTopTier).tier; }

const AzFastForms &az_fast_forms() noexcept { return g_forms; }

AzTier az_select_tier(AzTier t) noexcept {
    g_forms = az_tier_forms(t);
    return g_forms.tier;
}
