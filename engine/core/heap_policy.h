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
/// Hands the heap's free pages back now (after a burst of large frees, such as textures
/// freed once uploaded).
void trimHeapNow();

} // namespace eng
