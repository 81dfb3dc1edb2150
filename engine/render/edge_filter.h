// The post-process edge filter: the 3D scene, drawn into a colour texture, goes through a
// full-screen pass that blends stair-stepped outlines with their neighbours (the anti-aliasing
// of a software rasterizer, where multisampling costs several times the frame). Needs a current
// GL 3.3 context.
#pragma once

#include "engine/render/gl.h"
#include "engine/render/gl_program.h"

namespace eng {

class EdgeFilter {
  public:
    EdgeFilter();
    ~EdgeFilter();
    EdgeFilter(const EdgeFilter&) = delete;
    EdgeFilter& operator=(const EdgeFilter&) = delete;

    /// Draws SCENE (a single-sampled colour texture of W x H) filtered into the window's
    /// framebuffer; leaves depth testing, blending and culling off.
    void draw(GLuint scene, int w, int h);

  private:
    GlProgram m_program; ///< the filter, inside the one-pixel frame
    GlProgram m_copy;    ///< the frame's pixels as they are
    GLuint m_vao = 0;
    GLuint m_sampler = 0; ///< nearest texels, clamped: the filter reads whole pixels
};

} // namespace eng
