/*
 * Shapes share one path: a fill or stroke method works out a bounding box and a signed distance,
 * fillSdf turns the distance at each pixel centre into coverage, and blend composites the paint in
 * straight alpha. fill, softShadow and draw visit pixels themselves but also end in blend, which
 * clips to the canvas, so shapes may hang over its edges. Later calls paint over earlier ones, so
 * call order matters. Values stay floats until toImage rounds them to bytes.
 */
#include "game/content/raster.h"

#include "engine/core/math.h"
#include <algorithm>
#include <cmath>

namespace curbside::content {

namespace {
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
} // namespace

// Bits above the low 24 are ignored; 0xff8000 gives about 1, 0.502 and 0.
Rgba hex(uint32_t rgb, float a) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            a};
}

Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba shade(Rgba c, float k) {
    return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a};
}

Rgba withAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

Paint solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint vgradient(float y0, float y1, Rgba top, Rgba bottom) {
    // The lower limit on the height avoids a division by zero when both ends meet; the gradient
    // then becomes a hard step at y0.
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / std::max(1e-3f, y1 - y0))); };
}

Paint rgradient(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / std::max(1e-3f, r)));
    };
}

// A size below 1 becomes 1, so there is always a pixel. m_px is sized from m_w and m_h, so they
// must stay declared before it.
Raster::Raster(int w, int h, Rgba clear)
    : m_w(std::max(1, w)), m_h(std::max(1, h)), m_px(size_t(m_w) * m_h, clear) {
}

void Raster::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    float a = clamp01(c.a * coverage);
    // Leaves the pixel untouched, so the clear colour survives at alpha 0 outside the shapes.
    if (a <= 0) return;
    Rgba& d = at(x, y);
    // Opaque paint or an empty pixel needs no mixing, and the hidden colour of an empty pixel must
    // not tint the result.
    if (a >= 1 || d.a <= 0) {
        d = {c.r, c.g, c.b, a};
        return;
    }
    // Colours are weighted by alpha and divided by the total, as straight alpha needs. Paint at
    // 0.5 over a pixel at 0.5 gives outA 0.75 and k 0.25, so the new colour counts for two thirds.
    float outA = a + d.a * (1 - a);
    if (outA <= 1e-6f) return;
    float k = d.a * (1 - a);
    d.r = (c.r * a + d.r * k) / outA;
    d.g = (c.g * a + d.g * k) / outA;
    d.b = (c.b * a + d.b * k) / outA;
    d.a = outA;
}

void Raster::fill(const Paint& paint) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            blend(x, y, paint(x + 0.5f, y + 0.5f));
}

void Raster::fillSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& paint) {
    // The box grows by a pixel on each side so that the soft edge is not cut off, then is clipped
    // to the canvas. A shape wholly outside gives empty loops.
    int ix0 = std::max(0, int(std::floor(x0 - 1))), iy0 = std::max(0, int(std::floor(y0 - 1)));
    int ix1 = std::min(m_w, int(std::ceil(x1 + 1))), iy1 = std::min(m_h, int(std::ceil(y1 + 1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // A pixel centre on the edge gets half coverage; 0.5 px inside it is full and 0.5 px
            // outside it is none.
            float cov = clamp01(0.5f - sdf(px, py));
            if (cov > 0) blend(x, y, paint(px, py), cov);
        }
}

float sdRoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    // A radius larger than the half size is cut down, which turns the ends into half circles.
    r = std::min({r, hx, hy});
    float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The first term measures outside the inner box, the second inside it. With r = 0, a point 3
    // px right of and 4 px below a corner is 5 away, and the centre of a 20 px square is at -10.
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdSegment(float x, float y, P2 a, P2 b, float r) {
    float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // Clamping to the ends gives the round caps. A segment of zero length becomes a dot of radius
    // r.
    float h = len2 > 0 ? clamp01((px * bx + py * by) / len2) : 0;
    return std::hypot(px - bx * h, py - by * h) - r;
}

float sdPolygon(float x, float y, const std::vector<P2>& v) {
    size_t n = v.size();
    // Too few points enclose nothing, so every point counts as far outside.
    if (n < 3) return 1e9f;
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    // j starts at the last point, so the outline closes by itself.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float h = clamp01((wx * ex + wy * ey) / std::max(1e-9f, ex * ex + ey * ey));
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        // Each edge crossed by a horizontal ray from the point flips the sign, so an odd count
        // means inside. Testing both edge directions makes the winding irrelevant, and the
        // half-open y test counts a shared vertex once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void Raster::fillRect(float x0, float y0, float x1, float y1, const Paint& paint) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    fillSdf(
        x0, y0, x1, y1, [=](float x, float y) { return sdRoundBox(x, y, cx, cy, hx, hy, 0); }, paint);
}

void Raster::fillRoundRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    fillSdf(
        x0, y0, x1, y1, [=](float x, float y) { return sdRoundBox(x, y, cx, cy, hx, hy, radius); }, paint);
}

void Raster::strokeRoundRect(float x0, float y0, float x1, float y1, float radius, float width,
                             const Paint& paint) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2, hw = width / 2;
    // Taking the absolute distance to the edge and subtracting hw leaves a band on both sides of
    // it: a width of 3 covers 1.5 px each way, hence the larger box.
    fillSdf(
        x0 - hw, y0 - hw, x1 + hw, y1 + hw,
        [=](float x, float y) { return std::fabs(sdRoundBox(x, y, cx, cy, hx, hy, radius)) - hw; }, paint);
}

void Raster::softShadow(float x0, float y0, float x1, float y1, float radius, float blur, Rgba c) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    blur = std::max(1.0f, blur);
    int ix0 = std::max(0, int(x0 - blur)), iy0 = std::max(0, int(y0 - blur));
    int ix1 = std::min(m_w, int(std::ceil(x1 + blur))), iy1 = std::min(m_h, int(std::ceil(y1 + blur)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float d = sdRoundBox(x + 0.5f, y + 0.5f, cx, cy, hx, hy, radius);
            // The fade is centred on the edge: with a blur of 10, the shadow is full 5 px inside,
            // half on the edge and gone 5 px outside.
            float k = clamp01(0.5f - d / blur);
            if (k > 0) blend(x, y, c, k * k * (3 - 2 * k));
        }
}

void Raster::fillCircle(float cx, float cy, float r, const Paint& paint) {
    fillSdf(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; },
        paint);
}

void Raster::strokeCircle(float cx, float cy, float r, float width, const Paint& paint) {
    float hw = width / 2, e = r + hw;
    fillSdf(
        cx - e, cy - e, cx + e, cy + e,
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - hw; }, paint);
}

void Raster::line(float x0, float y0, float x1, float y1, float width, const Paint& paint) {
    float r = width / 2;
    P2 a{x0, y0}, b{x1, y1};
    fillSdf(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float x, float y) { return sdSegment(x, y, a, b, r); }, paint);
}

void Raster::polyline(const std::vector<P2>& pts, float width, const Paint& paint) {
    if (pts.size() < 2) return;
    float r = width / 2;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // One fill over the nearest segment, rather than a line per segment, keeps translucent paint
    // from doubling at the joints. The points are captured by reference, which holds because
    // fillSdf finishes before this returns.
    fillSdf(
        x0 - r, y0 - r, x1 + r, y1 + r,
        [&pts, r](float x, float y) {
            float d = 1e9f;
            for (size_t i = 1; i < pts.size(); ++i)
                d = std::min(d, sdSegment(x, y, pts[i - 1], pts[i], r));
            return d;
        },
        paint);
}

void Raster::fillPolygon(const std::vector<P2>& pts, const Paint& paint) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    fillSdf(
        x0, y0, x1, y1, [&pts](float x, float y) { return sdPolygon(x, y, pts); }, paint);
}

void Raster::multiplyAlpha(const std::function<float(float x, float y)>& mask) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            at(x, y).a *= clamp01(mask(x + 0.5f, y + 0.5f));
}

void Raster::draw(const Raster& src, int x, int y, float opacity) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i)
            blend(x + i, y + j, src.at(i, j), opacity);
}

eng::TextureImage Raster::toImage() const {
    eng::TextureImage img;
    img.width = m_w;
    img.height = m_h;
    img.rgba.resize(size_t(m_w) * m_h * 4);
    // Rounds to the nearest byte, so 0.5 becomes 128. Alpha is not multiplied into the colour.
    auto q = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < m_px.size(); ++i) {
        img.rgba[i * 4 + 0] = q(m_px[i].r);
        img.rgba[i * 4 + 1] = q(m_px[i].g);
        img.rgba[i * 4 + 2] = q(m_px[i].b);
        img.rgba[i * 4 + 3] = q(m_px[i].a);
    }
    return img;
}

std::vector<P2> starPoints(float cx, float cy, float r0, float r1, int n) {
    std::vector<P2> pts;
    for (int i = 0; i < n * 2; ++i) {
        // Starts at minus a quarter turn, which points up because y runs down. Points alternate
        // between r0 and r1; n = 5 gives ten of them, 36 degrees apart.
        float ang = -1.5707963f + float(i) * eng::kPi / float(n);
        float r = (i % 2 == 0) ? r0 : r1;
        pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return pts;
}

} // namespace curbside::content
