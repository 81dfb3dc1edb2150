// Raster: a small RGBA canvas (straight alpha, floats) on which the game's procedural textures
// and sprites are painted, with antialiased shapes drawn from signed distances. Pure CPU code:
// no GL, no files. Coordinates are pixels, origin at the top-left corner, y down; a pixel's
// centre is at (x + 0.5, y + 0.5).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/texture_library.h"

namespace curbside::content {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

/// A colour from 0xRRGGBB and an alpha 0..1.
Rgba hex(uint32_t rgb, float a = 1);
/// Linear mix of two colours (all four channels), T 0..1.
Rgba mix(Rgba x, Rgba y, float t);
/// The colour with its RGB multiplied by K (clamped to 0..1), alpha kept.
Rgba shade(Rgba c, float k);
/// The colour with alpha A.
Rgba withAlpha(Rgba c, float a);

struct P2 {
    float x = 0, y = 0;
};

/// A colour per point: solid fills, gradients, patterns.
using Paint = std::function<Rgba(float x, float y)>;
/// The same colour everywhere.
Paint solid(Rgba c);
/// A vertical gradient from TOP at y0 to BOTTOM at y1 (clamped outside).
Paint vgradient(float y0, float y1, Rgba top, Rgba bottom);
/// A radial gradient from INNER at the centre to OUTER at radius R.
Paint rgradient(float cx, float cy, float r, Rgba inner, Rgba outer);

/// A signed distance in pixels: negative inside the shape.
using Sdf = std::function<float(float x, float y)>;

class Raster {
  public:
    /// A W x H canvas filled with CLEAR. For sprites on a transparent ground, give CLEAR the
    /// main paint colour at alpha 0 so filtered edges do not darken.
    Raster(int w, int h, Rgba clear = {});

    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgba& at(int x, int y) { return m_px[size_t(y) * m_w + x]; }
    const Rgba& at(int x, int y) const { return m_px[size_t(y) * m_w + x]; }

    /// Paints C over the pixel (source over), its alpha scaled by COVERAGE 0..1.
    void blend(int x, int y, Rgba c, float coverage = 1);
    /// Fills every pixel with PAINT (source over).
    void fill(const Paint& paint);
    /// Fills the shape SDF within the pixel box [x0, x1) x [y0, y1) with PAINT, antialiased.
    void fillSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& paint);

    void fillRect(float x0, float y0, float x1, float y1, const Paint& paint);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
    /// An outline of WIDTH pixels centred on the rounded rectangle's edge.
    void strokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width,
                         const Paint& paint);
    /// A blurred rounded-rectangle shadow: full colour inside, fading over BLUR pixels at the edge.
    void softShadow(float x0, float y0, float x1, float y1, float radius, float blur, Rgba c);
    void fillCircle(float cx, float cy, float r, const Paint& paint);
    void strokeCircle(float cx, float cy, float r, float width, const Paint& paint);
    /// A straight stroke of WIDTH pixels with round caps.
    void line(float x0, float y0, float x1, float y1, float width, const Paint& paint);
    /// A connected stroke through POINTS (round joins and caps).
    void polyline(const std::vector<P2>& points, float width, const Paint& paint);
    /// A filled simple polygon (either winding).
    void fillPolygon(const std::vector<P2>& points, const Paint& paint);

    /// Multiplies every pixel's alpha by the value of MASK there (e.g. worn paint).
    void multiplyAlpha(const std::function<float(float x, float y)>& mask);
    /// Pastes SRC with its top-left corner at (x, y), source over.
    void draw(const Raster& src, int x, int y, float opacity = 1);

    /// The canvas as RGBA8, top row first, for the TextureLibrary.
    eng::TextureImage toImage() const;

  private:
    int m_w, m_h;
    std::vector<Rgba> m_px;
};

/// Signed distance of (x, y) to a rounded box centred at (cx, cy) with half sizes HX, HY.
float sdRoundBox(float x, float y, float cx, float cy, float hx, float hy, float r);
/// Signed distance to a segment stroked with radius R.
float sdSegment(float x, float y, P2 a, P2 b, float r);
/// Signed distance to a simple polygon.
float sdPolygon(float x, float y, const std::vector<P2>& pts);

/// The points of a regular star with N tips, outer radius R0 and inner radius R1, tip up.
std::vector<P2> starPoints(float cx, float cy, float r0, float r1, int n);

} // namespace curbside::content
