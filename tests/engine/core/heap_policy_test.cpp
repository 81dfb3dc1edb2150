/*
 * Checks, with glibc only, how the two process-wide heap policies treat a 4 MiB block, reading the
 * allocator's own counters around each step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/heap_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace {
constexpr size_t kBlock = 4 << 20;

/// Allocates and touches a block of kBlock bytes; returns how the heap and the separately
/// mapped blocks grew meanwhile.
void* touchedBlock(size_t& heapGrowth, size_t& mappedGrowth) {
    struct mallinfo2 before = mallinfo2();
    void* p = std::malloc(kBlock);
    std::memset(p, 1, kBlock);
    struct mallinfo2 after = mallinfo2();
    // The differences are unsigned, so a counter that shrank would wrap to a huge value.
    heapGrowth = after.arena - before.arena;
    mappedGrowth = after.hblkhd - before.hblkhd;
    return p;
}
} // namespace

TEST(HeapPolicy, AProcessThatKeepsFreedMemoryReusesItsHeapAndTrimsNothingUntilToldOtherwise) {
    size_t heap = 0, mapped = 0;
    eng::keepFreedMemory();
    void* p = touchedBlock(heap, mapped);
    EXPECT_EQ(mapped, 0u) << "a large block comes from the heap";
    std::free(p);
    size_t kept = mallinfo2().arena;
    eng::trimHeapNow();
    EXPECT_EQ(mallinfo2().arena, kept) << "the freed block stays for the next use";

    // The block freed above must still sit in the heap here, since the trim is measured by its
    // release. Half a block of slack allows for memory the trim leaves behind.
    eng::returnFreedMemoryToSystem();
    eng::trimHeapNow();
    EXPECT_LT(mallinfo2().arena + kBlock / 2, kept) << "trimmed once memory is returned again";
    p = touchedBlock(heap, mapped);
    EXPECT_GE(mapped, kBlock) << "a large block gets pages of its own";
    std::free(p);
}
#endif
