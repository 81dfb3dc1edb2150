// ShadowCache: the shadow map kept in layers. The depth of the static casters goes into a map
// of its own, drawn again only when the shadow region jumps or the static set changes. A live
// map, the one the lit pass reads, gets that depth back wherever its last moving casters were
// drawn (all of it after the static depth was drawn again), and then the moving casters on
// top: a frame pays for the cars, not the city.
//
// With one live map the lit pass reads the map drawn in the same frame. A software rasterizer
// must then finish every pixel queued before the map (the whole previous frame) before the
// frame can be built, so there the cache keeps two: each frame draws the map the next frame
// reads, over the one the last frame read (the driver runs its queue in order, so those reads
// are done before the drawing starts, and nothing waits). Needs a current GL context.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_target.h"

namespace eng {

class ShadowCache {
  public:
    /// The program that puts the static depth back, made once and shared by every cache a
    /// renderer makes (a software rasterizer keeps each program's compiled code for good).
    static GlProgram makeCopyProgram();
    /// Maps of SIZE x SIZE texels, LIVEMAPS (1 to 3) of them read by the lit pass; COPY (from
    /// makeCopyProgram) must outlive the cache.
    ShadowCache(int size, int liveMaps, GlProgram& copy);
    ~ShadowCache();
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;

    int size() const { return m_static.size(); }
    int liveMaps() const { return static_cast<int>(m_live.size()); }
    /// True unless the static depth was drawn for REGION (the region's version) and
    /// STATICSET (the static batches' generation).
    bool staticStale(unsigned region, unsigned staticSet) const;
    /// Binds the static depth map, cleared, for the static casters of REGION and STATICSET.
    void beginStatic(unsigned region, unsigned staticSet);
    /// Binds a live map other than the one finished last, with the static depth put back
    /// where its last moving casters were; the depth test is on (GL_LESS) for the casters.
    void beginLive();
    /// Notes a moving caster drawn inside BOX (world) under the light's LIGHTVP, so that the
    /// map's next use puts the static depth back over it.
    void noteCaster(const Aabb& box, const Mat4& lightVp);
    /// Ends the live map begun last, drawn under LIGHTVP: it is the one texture() names.
    void endLive(const Mat4& lightVp);
    /// The live map finished last (0 before any), set up for comparison sampling.
    GLuint texture() const;
    /// The light's view-projection that map was drawn under.
    const Mat4& lightViewProjection() const { return m_live[m_finished].lightVp; }
    /// Texels beginLive() copied from the static depth since the last resetCounts().
    long long texelsCopied() const { return m_copied; }
    void resetCounts() { m_copied = 0; }

  private:
    struct Rect {
        int x0, y0, x1, y1; ///< texels, x1 and y1 past the end
    };
    struct Live {
        std::unique_ptr<ShadowMap> map;
        std::vector<Rect> dirty; ///< texels its moving casters drew over
        bool stale = true;       ///< the static depth was drawn again since it was filled
        long long finishedAt = -1;
        Mat4 lightVp;
    };
    void copy(const Rect& r);

    ShadowMap m_static;
    std::vector<Live> m_live;
    GlProgram& m_copy;
    GLuint m_vao = 0;
    bool m_haveStatic = false;
    unsigned m_region = 0, m_staticSet = 0;
    int m_drawing = 0, m_finished = 0;
    long long m_finishes = 0;
    long long m_copied = 0;
};

} // namespace eng
