// OcclusionBuffer: a coarse depth buffer of big boxes (the city's buildings) drawn on the CPU,
// to leave out of a frame what lies wholly behind them. It is conservative: a cell holds a
// depth only where one face of a box covers the whole cell, and that depth is the face's
// farthest over the cell; a box is hidden only when every cell its screen rectangle touches
// is nearer than its own nearest corner. So what it hides could not have drawn a pixel.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"

namespace eng {

class OcclusionBuffer {
  public:
    /// Starts a frame of VIEWPROJ (GL clip space) over a W x H pixel screen, with cells of
    /// CELL pixels (the last column and row may be narrower).
    void begin(const Mat4& viewProj, int w, int h, int cell = 8);
    /// Draws the box LMIN..LMAX moved by WORLD as an occluder. Boxes that reach behind the
    /// eye's plane are left out (their faces would have to be clipped first).
    void addBox(const Mat4& world, Vec3 lmin, Vec3 lmax);
    /// Draws the flat convex face with world CORNERS (in order round its edge) as an occluder.
    /// The caller knows the face is drawn from where the eye is (a one-sided face seen from
    /// behind is culled, and hides nothing).
    void addFace(const Vec3 corners[4]);
    /// True when BOX lies wholly behind the occluders drawn so far.
    bool hidden(const Aabb& box) const;
    /// Cells covered by some occluder (for tests and stats).
    int coveredCells() const;

  private:
    struct ScreenPoint {
        float x, y, z; ///< pixels from the bottom left, and window depth (NDC z)
    };
    struct CellRange {
        int c0, c1, r0, r1; ///< first and last column and row, inclusive
    };
    bool project(Vec3 p, ScreenPoint& out) const;
    void drawFace(const ScreenPoint q[4]);
    /// The cells under the screen rectangle round the N points P (empty past the screen).
    CellRange cellsUnder(const ScreenPoint* p, int n) const;
    size_t cellIndex(int row, int col) const {
        return static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(col);
    }

    Mat4 m_viewProj;
    int m_w = 0, m_h = 0, m_cell = 8, m_cols = 0, m_rows = 0;
    bool m_any = false;
    std::vector<float> m_depth; ///< per cell: the nearest covering depth, 2 where none covers
};

} // namespace eng
