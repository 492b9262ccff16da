// checked_call.h - calls through a small per-ISA trampoline that fills the
// callee-saved registers with canaries before the call and, on return,
// checks that they and the stack pointer come back intact (x86-64: rbx,
// rbp, r12-r15; AArch64: x19-x29 and d8-d15; 32-bit ARM: r4-r11). Stack
// arguments (up to eight words) are copied for the callee, so a kernel is
// called with its own signature.
//
// On ARMv5TE the kernels' assembly entries are themselves wrapped at link
// time (checked_entries_armv5e.S, -Wl,--wrap): every call the C++ forms
// make into assembly goes through the trampoline, and checked() calls the
// form directly, since one checked call cannot hold another.
#ifndef AZ_TESTS_CHECKED_CALL_H
#define AZ_TESTS_CHECKED_CALL_H

#include <cstdint>

extern "C" {
// The function the trampoline calls next.
extern void (*az_checked_target)();
// Nonzero once a checked call found a register or the stack pointer
// changed (the differing bits, or-ed over the calls); the test clears it.
extern uintptr_t az_checked_fault;
// The trampoline: declared without a signature, called as the target's.
void az_checked_call();
// A function that changes a callee-saved register: the trampoline's own test.
void az_checked_clobber();
// Calls through the link-time wrappers of the assembly entries, by entry
// (ARMv5TE): az_checked_entry_count entries, named in az_checked_entry_names.
extern uint32_t az_checked_entry_calls[];
extern const uint32_t az_checked_entry_count;
extern const char *const az_checked_entry_names[];
}

namespace aztest {

#if defined(AZ_CHECKED_ASM_ENTRIES)
inline constexpr bool kCheckedAsmEntries = true;
#else
inline constexpr bool kCheckedAsmEntries = false;
#endif

// Whether this processor has a trampoline (a target without one calls
// directly and checks only the outputs).
#if defined(AZ_NO_CHECKED_CALL)
inline constexpr bool kCheckedCall = false;
#else
inline constexpr bool kCheckedCall = true;
#endif

// fn(args...) through the trampoline.
template <class R, class... P, class... A>
R trampolined(R (*fn)(P...), A &&...args) {
    if constexpr (kCheckedCall) {
        az_checked_target = reinterpret_cast<void (*)()>(fn);
        return reinterpret_cast<R (*)(P...)>(&az_checked_call)(static_cast<P>(args)...);
    } else {
        return fn(static_cast<P>(args)...);
    }
}

// fn(args...) checked: through the trampoline, or directly where the
// assembly entries are wrapped instead.
template <class R, class... P, class... A>
R checked(R (*fn)(P...), A &&...args) {
    if constexpr (kCheckedAsmEntries) {
        return fn(static_cast<P>(args)...);
    } else {
        return trampolined(fn, static_cast<P>(args)...);
    }
}

}  // namespace aztest

#endif  // AZ_TESTS_CHECKED_CALL_H
