// alloc_fault.cpp - fault injection for the library's allocations. The test
// binary is linked with --wrap=malloc, so every direct malloc call of the
// library (and of this binary) comes here first.
#include "alloc_fault.h"

#include <cstddef>

extern "C" void *__real_malloc(std::size_t size);

namespace aztest {

int g_malloc_fail_at = -1;  // index of the call that fails; -1: none
int g_malloc_calls = 0;

}  // namespace aztest

extern "C" void *__wrap_malloc(std::size_t size) {
    if (aztest::g_malloc_fail_at >= 0) {
        if (aztest::g_malloc_calls++ == aztest::g_malloc_fail_at) return nullptr;
    }
    return __real_malloc(size);
}
