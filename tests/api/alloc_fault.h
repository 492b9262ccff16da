// alloc_fault.h - make the n-th malloc call from now fail (see alloc_fault.cpp).
#ifndef AZ_TESTS_ALLOC_FAULT_H
#define AZ_TESTS_ALLOC_FAULT_H

namespace aztest {

extern int g_malloc_fail_at;
extern int g_malloc_calls;

// Scope in which malloc call number `index` (0-based) returns null.
struct MallocFailure {
    explicit MallocFailure(int index) {
        g_malloc_calls = 0;
        g_malloc_fail_at = index;
    }
    ~MallocFailure() { g_malloc_fail_at = -1; }
    MallocFailure(const MallocFailure &) = delete;
    MallocFailure &operator=(const MallocFailure &) = delete;
};

}  // namespace aztest

#endif
