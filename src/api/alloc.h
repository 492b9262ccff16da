// alloc.h - the only place the library obtains and releases memory.
#ifndef AZ_API_ALLOC_H
#define AZ_API_ALLOC_H

#include <cstddef>

namespace az {

// malloc/free of the platform. Used at instance creation and release only.
void *alloc_bytes(std::size_t bytes);
void free_bytes(void *p);

}  // namespace az

#endif
