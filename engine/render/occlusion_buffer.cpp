#include "engine/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kEmpty = 2; // farther than any window depth
// Room for the difference between this depth and the one the rasterizer interpolates.
constexpr float kMargin = 1e-5f;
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
    float bestArea = 0;
    for (int i = 0; i < 4; ++i) {
        const ScreenPoint &p0 = q[i], &p1 = q[(i + 1) % 4], &p2 = q[(i + 2) % 4];
        float a = std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
        if (a > bestArea) {
            bestArea = a;
            best = i;
        }
    }
    const ScreenPoint &p0 = q[best], &p1 = q[(best + 1) % 4], &p2 = q[(best + 2) % 4];
    float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::fabs(det) < 1e-3f) return;
    float za = ((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / det;
    float zb = ((p2.z - p0.z) * (p1.x - p0.x) - (p1.z - p0.z) * (p2.x - p0.x)) / det;
    float zc = p0.z - za * p0.x - zb * p0.y;

    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    int c0 = std::max(0, static_cast<int>(std::floor(minX / static_cast<float>(m_cell))));
    int c1 = std::min(m_cols - 1, static_cast<int>(std::floor(maxX / static_cast<float>(m_cell))));
    int r0 = std::max(0, static_cast<int>(std::floor(minY / static_cast<float>(m_cell))));
    int r1 = std::min(m_rows - 1, static_cast<int>(std::floor(maxY / static_cast<float>(m_cell))));
    auto inside = [&](float x, float y) {
        for (int i = 0; i < 4; ++i) {
            const ScreenPoint &a = q[i], &b = q[(i + 1) % 4];
            if (side * ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) < 0) return false;
        }
        return true;
    };
    for (int r = r0; r <= r1; ++r) {
        float y0 = static_cast<float>(r * m_cell), y1 = static_cast<float>(std::min((r + 1) * m_cell, m_h));
        for (int c = c0; c <= c1; ++c) {
            float x0 = static_cast<float>(c * m_cell), x1 = static_cast<float>(std::min((c + 1) * m_cell, m_w));
            if (!inside(x0, y0) || !inside(x1, y0) || !inside(x0, y1) || !inside(x1, y1)) continue;
            float far = std::max(std::max(za * x0 + zb * y0, za * x1 + zb * y0),
                                 std::max(za * x0 + zb * y1, za * x1 + zb * y1)) +
                        zc;
            float& d = m_depth[static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c)];
            if (far < d) {
                d = far;
                m_any = true;
            }
        }
    }
}

bool OcclusionBuffer::hidden(const Aabb& box) const {
    if (!m_any) return false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0, nearZ = 0;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z};
        ScreenPoint s;
        if (!project(corner, s)) return false; // reaches the eye's plane: seen, as far as this knows
        if (i == 0) {
            minX = maxX = s.x;
            minY = maxY = s.y;
            nearZ = s.z;
        } else {
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
            nearZ = std::min(nearZ, s.z);
        }
    }
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(m_w) || minY > static_cast<float>(m_h)) return false;
    int c0 = std::max(0, static_cast<int>(std::floor(minX / static_cast<float>(m_cell))));
    int c1 = std::min(m_cols - 1, static_cast<int>(std::floor(maxX / static_cast<float>(m_cell))));
    int r0 = std::max(0, static_cast<int>(std::floor(minY / static_cast<float>(m_cell))));
    int r1 = std::min(m_rows - 1, static_cast<int>(std::floor(maxY / static_cast<float>(m_cell))));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!(m_depth[static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c)] + kMargin <
                  nearZ))
                return false;
    return true;
}

int OcclusionBuffer::coveredCells() const {
    return static_cast<int>(std::count_if(m_depth.begin(), m_depth.end(), [](float d) { return d < kEmpty; }));
}

} // namespace eng
