// checked_none.cpp - for processors without a checked-call trampoline
// (WebAssembly, whose functions cannot reach their caller's registers or
// stack): the fault word the kernel-forms test reads, which nothing sets.
#include "checked_call/checked_call.h"

extern "C" {
uintptr_t az_checked_fault = 0;
}
