/*
 * Forwards to malloc and free, so memory arrives uninitialized and failure yields null.
 */
#include "api/alloc.h"

#include <cstdlib>

namespace az {

void *alloc_bytes(std::size_t bytes) { return std::malloc(bytes); }
void free_bytes(void *p) { std::free(p); }

}  // namespace az
