/*
 * Keeps the depth of the static casters in one map and lays it back under the moving casters of a
 * live map, copying just the texels that movers drew over where it can. The caller redraws the
 * static layer between beginStatic() and beginLive() when staticStale() says so, then draws the
 * movers, reports them to noteCaster() and closes with endLive(). m_drawing ties those last calls
 * to one live map, and the rectangles noted there wait until beginLive() picks that map again.
 */
#include "engine/render/shadow_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/shader_sources.h"

namespace eng {

namespace {
// Ends count as inside, so rectangles that merely touch, such as 0 to 4 and 4 to 8, are merged
// too.
bool overlaps(int a0, int a1, int b0, int b1) {
    return a0 <= b1 && b0 <= a1;
}
} // namespace

GlProgram ShadowCache::makeCopyProgram() {
    return GlProgram::deferred("shadow depth copy", shaders::kDepthCopyVertex, shaders::kDepthCopyFragment,
                               "", [](GlProgram& p) { glUniform1i(p.loc("uDepth"), 0); });
}

// The static map goes without depth comparison because the copy shader reads its raw depth through
// a plain sampler2D.
ShadowCache::ShadowCache(int size, int liveMaps, GlProgram& copy)
    : m_static(size, /*comparison=*/false), m_live(static_cast<size_t>(std::clamp(liveMaps, 1, 3))),
      m_copy(copy) {
    for (Live& l : m_live)
        l.map = std::make_unique<ShadowMap>(size);
    // Holds no attributes: the copy shader works its corners out from gl_VertexID, but a core
    // profile still needs a vertex array bound to draw.
    glGenVertexArrays(1, &m_vao);
}

ShadowCache::~ShadowCache() {
    glDeleteVertexArrays(1, &m_vao);
}

bool ShadowCache::staticStale(unsigned region, unsigned staticSet) const {
    return !m_haveStatic || region != m_region || staticSet != m_staticSet;
}

void ShadowCache::beginStatic(unsigned region, unsigned staticSet) {
    m_haveStatic = true;
    m_region = region;
    m_staticSet = staticSet;
    for (Live& l : m_live)
        l.stale = true;
    glBindFramebuffer(GL_FRAMEBUFFER, m_static.fbo());
    glViewport(0, 0, size(), size());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowCache::beginLive() {
    // The map finished longest ago: its readers are the furthest back in the driver's queue.
    m_drawing = 0;
    // With three maps the order is 0, 1, 2, 0: unfinished maps stand at -1 and so go first, and
    // the strict comparison gives ties to the lowest index.
    if (m_live.size() > 1) {
        m_drawing = -1;
        for (int i = 0; i < liveMaps(); ++i) {
            if (m_finishes > 0 && i == m_finished) continue;
            if (m_drawing < 0 || m_live[i].finishedAt < m_live[m_drawing].finishedAt) m_drawing = i;
        }
    }
    Live& live = m_live[m_drawing];
    glBindFramebuffer(GL_FRAMEBUFFER, live.map->fbo());
    glViewport(0, 0, size(), size());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    int n = size();
    std::vector<Rect>& dirty = live.dirty;
    // Overlapping rectangles (a car's body and wheels) are put back once.
    for (bool merged = true; merged;) {
        // A merged rectangle may reach one already passed over, and the erase shifts the list, so
        // the search starts afresh after each merge.
        merged = false;
        for (size_t i = 0; i < dirty.size() && !merged; ++i)
            for (size_t j = i + 1; j < dirty.size() && !merged; ++j) {
                Rect &a = dirty[i], &b = dirty[j];
                if (!overlaps(a.x0, a.x1, b.x0, b.x1) || !overlaps(a.y0, a.y1, b.y0, b.y1)) continue;
                a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                dirty.erase(dirty.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    long long area = 0;
    for (const Rect& r : dirty)
        area += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    // Past half the map, one full copy replaces the pieces: at 1024 texels a side that is above
    // 524288 texels.
    if (live.stale || area * 2 > static_cast<long long>(n) * n) dirty = {{0, 0, n, n}};
    if (!dirty.empty()) {
        // The copy must also overwrite nearer depth left by old movers, which GL_LESS would keep.
        glDepthFunc(GL_ALWAYS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        m_copy.use();
        glActiveTexture(GL_TEXTURE0);
        // A sampler object left on the unit would override the static map's own sampling state.
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, m_static.texture());
        glBindVertexArray(m_vao);
        for (const Rect& r : dirty)
            copy(r);
        glBindVertexArray(0);
    }
    glDepthFunc(GL_LESS);
    dirty.clear();
    live.stale = false;
}

void ShadowCache::endLive(const Mat4& lightVp) {
    Live& live = m_live[m_drawing];
    live.lightVp = lightVp;
    live.finishedAt = m_finishes++;
    m_finished = m_drawing;
}

GLuint ShadowCache::texture() const {
    return m_live[m_finished].map->texture();
}

void ShadowCache::copy(const Rect& r) {
    float n = static_cast<float>(size());
    // Texels to device coordinates: 256 of 1024 becomes -0.5.
    glUniform4f(m_copy.loc("uRect"), r.x0 / n * 2 - 1, r.y0 / n * 2 - 1, r.x1 / n * 2 - 1, r.y1 / n * 2 - 1);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    m_copied += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
}

void ShadowCache::noteCaster(const Aabb& box, const Mat4& lightVp) {
    // The light's projection is orthographic (affine): the box's bounds carry over exactly.
    Aabb lb = Aabb::transformed(lightVp, box.min, box.max);
    float lo[2] = {lb.min.x, lb.min.y}, hi[2] = {lb.max.x, lb.max.y};
    int n = size();
    auto texel = [n](float ndc) {
        // Clamping keeps the conversion to int in range, yet leaves a box off the map far enough
        // out to be dropped below despite its margin.
        return std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(n), -2.0f, static_cast<float>(n) + 2);
    };
    // A texel of margin: a triangle's edge may cover a texel whose centre the box just misses.
    Rect r{static_cast<int>(std::floor(texel(lo[0]))) - 1, static_cast<int>(std::floor(texel(lo[1]))) - 1,
           static_cast<int>(std::ceil(texel(hi[0]))) + 1, static_cast<int>(std::ceil(texel(hi[1]))) + 1};
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, n), std::min(r.y1, n)};
    if (r.x0 < r.x1 && r.y0 < r.y1) m_live[m_drawing].dirty.push_back(r);
}

} // namespace eng
