// What a software rasterizer still holds for frames it has finished. llvmpipe keeps each
// frame's binned work, and the buffers and textures that work read (even deleted ones), until
// that frame's slot in its small ring comes round again; freed, the memory stays in the heap.
#pragma once

namespace eng {

/// Makes the driver let go of its finished frames and gives the freed memory back to the
/// system: for just before a burst of large allocations (a quality change's shadow maps and
/// targets, the static shadow depth drawn again), so that they do not come on top of it. Waits for the frames queued so far. Leaves
/// the bound framebuffer and depth writes as they were; the window's depth buffer is cleared,
/// which every frame does before drawing into it.
void releaseFinishedFrames();

} // namespace eng
