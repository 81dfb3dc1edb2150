/*
 * Moves and grows axis-aligned boxes, and tests them against six planes taken once from a matrix,
 * so culling a box costs at most six dot products.
 */
#include "engine/render/frustum.h"

#include <algorithm>

namespace eng {

Aabb Aabb::transformed(const Mat4& m, Vec3 lmin, Vec3 lmax) {
    Vec3 c = (lmin + lmax) * 0.5f, e = (lmax - lmin) * 0.5f;
    Vec3 wc = m.transformPoint(c);
    Vec3 we;
    // Absolute values make every local axis push the extent outward: a unit box (e = 0.5) turned
    // 45 degrees about y gets 0.707 on x and z.
    for (int row = 0; row < 3; ++row)
        we[row] = std::fabs(m.m[0][row]) * e.x + std::fabs(m.m[1][row]) * e.y + std::fabs(m.m[2][row]) * e.z;
    return {wc - we, wc + we};
}

void Aabb::merge(const Aabb& o) {
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], o.min[i]);
        max[i] = std::max(max[i], o.max[i]);
    }
}

Frustum::Frustum(const Mat4& vp) {
    auto row = [&](int r) { return Vec4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    // Inside means -w <= x, so w + x >= 0: row 3 plus row 0. The planes stay unnormalised, so only
    // the sign of a result counts.
    m_planes[0] = add(r3, r0, 1);
    m_planes[1] = add(r3, r0, -1);
    m_planes[2] = add(r3, r1, 1);
    m_planes[3] = add(r3, r1, -1);
    m_planes[4] = add(r3, r2, 1);
    m_planes[5] = add(r3, r2, -1);
}

bool Frustum::intersects(const Aabb& b) const {
    for (const Vec4& p : m_planes) {
        // The box corner furthest along the plane normal.
        Vec3 v{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
        if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
    }
    return true;
}

} // namespace eng
