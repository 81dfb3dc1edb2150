#include "engine/render/finished_frames.h"

#include "engine/core/heap_policy.h"
#include "engine/render/gl.h"

namespace eng {

namespace {
/// More frames than the driver's ring holds: each flush below starts the next slot.
constexpr int kSlots = 5;
} // namespace

void releaseFinishedFrames() {
    GLint framebuffer = 0;
    GLboolean depthWrites = GL_TRUE;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDepthMask(GL_TRUE);
    // A frame with one cheap clear in each slot: taking a slot frees what its last frame held.
    for (int i = 0; i < kSlots; ++i) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glFlush();
    }
    glFinish();
    glDepthMask(depthWrites);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    trimHeapNow();
}

} // namespace eng
