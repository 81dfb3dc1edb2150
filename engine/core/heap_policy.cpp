#include "engine/core/heap_policy.h"

#include <atomic>
#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {
/// Read by trimHeapNow() on worker threads (a freed scene document trims from its own).
std::atomic<bool> g_keep{false};
} // namespace

void returnFreedMemoryToSystem() {
    g_keep.store(false);
#if defined(__GLIBC__)
    // Setting the thresholds also stops the C library from raising them on its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void keepFreedMemory() {
    g_keep.store(true);
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap and go back to it; only a free top of more
    // than 64 MiB is handed back.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void trimHeapNow() {
    if (g_keep.load()) return;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace eng
