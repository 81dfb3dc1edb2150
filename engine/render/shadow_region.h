// ShadowRegion: the square of the world the shadow map covers, as the light sees it. It lies
// ahead of the camera, as wide as the near part of the view, and keeps its place while the
// view moves: only when the spot ahead of the camera has left it by more than a step (a
// sixteenth of its width, whole texels) does it jump to the step-grid point nearest that spot.
// Between jumps the light's matrix stays the same bit for bit, so the depth of what does not
// move can be drawn once and kept, and shadows never crawl. Pure math, no GL.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct ViewSetup;

class ShadowRegion {
  public:
    /// Fits the region to VIEW for a light shining along LIGHTDIR (unit) onto a MAPSIZE-texel
    /// square map; returns the light's view-projection.
    const Mat4& update(const ViewSetup& view, Vec3 lightDir, int mapSize);
    const Mat4& viewProjection() const { return m_viewProj; }
    /// Counts every change of the matrix (the region's jumps, a new light direction or size).
    unsigned version() const { return m_version; }
    /// The grid step (metres) the region moves by.
    float step() const { return m_step; }

  private:
    Mat4 m_viewProj;
    Vec3 m_lightDir{0, 0, 0};
    Vec3 m_right, m_up;
    float m_radius = 0, m_step = 0;
    int m_mapSize = 0;
    float m_centre[3] = {0, 0, 0}; ///< along right, up and the light
    unsigned m_version = 0;
};

} // namespace eng
