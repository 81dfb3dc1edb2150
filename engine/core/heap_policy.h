// How the process heap gives memory back. The C library's default keeps freed blocks of
// the sizes a program has freed before (its mmap threshold grows with them), so the
// generated textures and sounds, made once and freed after their upload, would keep their
// memory for the whole run. Call once at start, before the first large allocation.
#pragma once

namespace eng {

/// Blocks of 128 KiB or more get pages of their own, returned when freed; the heap top is
/// trimmed once more than 1 MiB of it is free. (Smaller blocks stay in the heap: the
/// software rasterizer allocates and frees 68 KiB blocks every frame.)
void returnFreedMemoryToSystem();
/// For a process that draws nothing and is wanted fast (a headless game): what it frees stays
/// in the heap for its next use, and trimHeapNow() does nothing. A level restart then builds
/// the level again in the pages the last one had, instead of faulting in fresh ones while a
/// trim on another thread holds the heap's lock. returnFreedMemoryToSystem() undoes it.
void keepFreedMemory();
/// Hands the heap's free pages back now (after a burst of large frees, such as textures
/// freed once uploaded), unless the process keeps its freed memory.
void trimHeapNow();

} // namespace eng
