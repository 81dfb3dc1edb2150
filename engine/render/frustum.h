// View-frustum culling: the six planes of a view-projection matrix and box tests against
// them. Pure math, no GL.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// An axis-aligned box in world space.
struct Aabb {
    Vec3 min, max;
    /// The world box around the local box LMIN..LMAX moved by M.
    static Aabb transformed(const Mat4& m, Vec3 lmin, Vec3 lmax);
    /// Grows this box to hold O.
    void merge(const Aabb& o);
};

class Frustum {
  public:
    /// The frustum of a GL view-projection matrix (clip space -w..w on every axis).
    explicit Frustum(const Mat4& viewProj);
    /// False only when BOX lies wholly outside one of the planes.
    bool intersects(const Aabb& box) const;

  private:
    Vec4 m_planes[6]; ///< (normal, d): inside where dot(normal, p) + d >= 0
};

} // namespace eng
