#include "engine/core/heap_policy.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void returnFreedMemoryToSystem() {
#if defined(__GLIBC__)
    // Setting the thresholds also stops the C library from raising them on its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void trimHeapNow() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace eng
