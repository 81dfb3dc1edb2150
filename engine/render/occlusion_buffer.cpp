#include "engine/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kEmpty = 2; // farther than any window depth
// Room for the difference between this depth and the one the rasterizer interpolates.
constexpr float kMargin = 1e-5f;

/// Twice the signed area of the screen triangle A, B, (X, Y): positive where it turns left.
template <class P> float turn(const P& a, const P& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}
} // namespace

void OcclusionBuffer::begin(const Mat4& viewProj, int w, int h, int cell) {
    m_viewProj = viewProj;
    m_w = std::max(1, w);
    m_h = std::max(1, h);
    m_cell = std::max(1, cell);
    m_cols = (m_w + m_cell - 1) / m_cell;
    m_rows = (m_h + m_cell - 1) / m_cell;
    m_depth.assign(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows), kEmpty);
    m_any = false;
}

bool OcclusionBuffer::project(Vec3 p, ScreenPoint& out) const {
    Vec4 c = m_viewProj * Vec4(p, 1);
    // In front of the near plane only: the rasterizer clips what is not.
    if (c.w <= 1e-6f || c.z < -c.w) return false;
    out.x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(m_w);
    out.y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(m_h);
    out.z = c.z / c.w;
    return true;
}

void OcclusionBuffer::addBox(const Mat4& world, Vec3 lmin, Vec3 lmax) {
    ScreenPoint p[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 l{i & 1 ? lmax.x : lmin.x, i & 2 ? lmax.y : lmin.y, i & 4 ? lmax.z : lmin.z};
        if (!project(world.transformPoint(l), p[i])) return;
    }
    // Corner indices of the six faces, each going round its edge. Every face counts, turned
    // to the eye or not: a closed box's faces turned to the eye cover whatever its far faces
    // cover, and nearer, so a far face's depth is behind what is really drawn there.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        ScreenPoint q[4] = {p[f[0]], p[f[1]], p[f[2]], p[f[3]]};
        drawFace(q);
    }
}

void OcclusionBuffer::addFace(const Vec3 corners[4]) {
    ScreenPoint q[4];
    for (int i = 0; i < 4; ++i)
        if (!project(corners[i], q[i])) return;
    drawFace(q);
}

void OcclusionBuffer::drawFace(const ScreenPoint q[4]) {
    // Twice the signed area: which way round the face goes on the screen.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const ScreenPoint &a = q[i], &b = q[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1.0f) return; // edge-on, or smaller than a pixel
    float side = area > 0 ? 1.0f : -1.0f;
    // Window depth is affine across a flat face on the screen: z = a x + b y + c, from the
    // corner triangle with the largest area (the others may be nearly degenerate).
    int best = 0;
    float det = 0;
    for (int i = 0; i < 4; ++i) {
        float t = turn(q[i], q[(i + 1) % 4], q[(i + 2) % 4].x, q[(i + 2) % 4].y);
        if (std::fabs(t) > std::fabs(det)) {
            det = t;
            best = i;
        }
    }
    if (std::fabs(det) < 1e-3f) return;
    const ScreenPoint &p0 = q[best], &p1 = q[(best + 1) % 4], &p2 = q[(best + 2) % 4];
    float za = ((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / det;
    float zb = ((p2.z - p0.z) * (p1.x - p0.x) - (p1.z - p0.z) * (p2.x - p0.x)) / det;
    float zc = p0.z - za * p0.x - zb * p0.y;

    CellRange cells = cellsUnder(q, 4);
    auto inside = [&](float x, float y) {
        for (int i = 0; i < 4; ++i)
            if (side * turn(q[i], q[(i + 1) % 4], x, y) < 0) return false;
        return true;
    };
    for (int r = cells.r0; r <= cells.r1; ++r) {
        float y0 = static_cast<float>(r * m_cell), y1 = static_cast<float>(std::min((r + 1) * m_cell, m_h));
        for (int c = cells.c0; c <= cells.c1; ++c) {
            float x0 = static_cast<float>(c * m_cell),
                  x1 = static_cast<float>(std::min((c + 1) * m_cell, m_w));
            if (!inside(x0, y0) || !inside(x1, y0) || !inside(x0, y1) || !inside(x1, y1)) continue;
            float far = std::max(std::max(za * x0 + zb * y0, za * x1 + zb * y0),
                                 std::max(za * x0 + zb * y1, za * x1 + zb * y1)) +
                        zc;
            float& d = m_depth[cellIndex(r, c)];
            if (far < d) {
                d = far;
                m_any = true;
            }
        }
    }
}

OcclusionBuffer::CellRange OcclusionBuffer::cellsUnder(const ScreenPoint* p, int n) const {
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    auto cell = [&](float v) { return static_cast<int>(std::floor(v / static_cast<float>(m_cell))); };
    return {std::max(0, cell(minX)), std::min(m_cols - 1, cell(maxX)), std::max(0, cell(minY)),
            std::min(m_rows - 1, cell(maxY))};
}

bool OcclusionBuffer::hidden(const Aabb& box) const {
    if (!m_any) return false;
    ScreenPoint s[8];
    float nearZ = 2;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                    i & 4 ? box.max.z : box.min.z};
        if (!project(corner, s[i])) return false; // reaches the eye's plane: seen, as far as this knows
        nearZ = std::min(nearZ, s[i].z);
    }
    CellRange cells = cellsUnder(s, 8);
    if (cells.c0 > cells.c1 || cells.r0 > cells.r1) return false; // off the screen: the view test's
    for (int r = cells.r0; r <= cells.r1; ++r)
        for (int c = cells.c0; c <= cells.c1; ++c)
            if (!(m_depth[cellIndex(r, c)] + kMargin < nearZ)) return false;
    return true;
}

int OcclusionBuffer::coveredCells() const {
    return static_cast<int>(
        std::count_if(m_depth.begin(), m_depth.end(), [](float d) { return d < kEmpty; }));
}

} // namespace eng
