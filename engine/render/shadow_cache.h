// ShadowCache: the shadow map kept in two layers. The depth of the static casters goes into a
// map of its own, drawn again only when the shadow region jumps or the static set changes.
// The live map, the one the lit pass reads, gets that depth back each frame wherever the
// last frame's moving casters were drawn (all of it after the static depth was drawn
// again), and then this frame's moving casters on top: a frame pays for the cars, not the
// city. Needs a current GL context.
#pragma once

#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_target.h"

namespace eng {

class ShadowCache {
  public:
    /// Maps of SIZE x SIZE texels.
    explicit ShadowCache(int size);
    ~ShadowCache();
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;

    int size() const { return m_live.size(); }
    /// The live map, set up for comparison sampling.
    GLuint texture() const { return m_live.texture(); }
    /// True unless the static depth was drawn for REGION (the region's version) and
    /// STATICSET (the static batches' generation).
    bool staticStale(unsigned region, unsigned staticSet) const;
    /// Binds the static depth map, cleared, for the static casters of REGION and STATICSET.
    void beginStatic(unsigned region, unsigned staticSet);
    /// Binds the live map with the static depth put back where the last frame's moving casters
    /// were; the depth test is on (GL_LESS) for this frame's moving casters.
    void beginLive();
    /// Notes a moving caster drawn inside BOX (world) under the light's LIGHTVP, so that the
    /// next frame puts the static depth back over it.
    void noteCaster(const Aabb& box, const Mat4& lightVp);
    /// Texels the last beginLive() copied from the static depth.
    long long texelsCopied() const { return m_copied; }

  private:
    struct Rect {
        int x0, y0, x1, y1; ///< texels, x1 and y1 past the end
    };
    void copy(const Rect& r);

    ShadowMap m_static, m_live;
    GlProgram m_copy;
    GLuint m_vao = 0;
    bool m_haveStatic = false, m_liveStale = true;
    unsigned m_region = 0, m_staticSet = 0;
    std::vector<Rect> m_dirty; ///< texels of the live map the moving casters drew over
    long long m_copied = 0;
};

} // namespace eng
