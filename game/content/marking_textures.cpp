// Painted parking bays and the translucent spot-state fills. A bay texture is 256 x 512 px for
// a 2.8 m x 5.6 m bay (about 91 px per metre); lines are 0.12 m wide and lie inside the edges.
#include <cmath>

#include "game/content/noise.h"
#include "game/content/textures.h"

namespace curbside::content {

namespace {

constexpr int kW = 256, kH = 512;
constexpr float kLine = 11; ///< 0.12 m of paint
const Rgba kPaint{0.96f, 0.96f, 0.93f, 0.92f};

/// Scuffs paint: alpha drops where tyres have worn it, with a few bare specks.
void wear(Raster& r, uint32_t seed) {
    // Scales the alpha already in the raster, so each bay calls this last; a stroke painted
    // afterwards would stay unworn. Dividing by 3 and truncating gives each 3 x 3 px block one
    // speck value.
    r.multiplyAlpha([seed](float x, float y) {
        float n = fbm(x / 24, y / 24, 4, seed);
        float speck = hash2(int(x / 3), int(y / 3), seed + 7);
        float a = 0.62f + 0.55f * n;
        if (speck > 0.93f) a *= 0.35f;
        return a;
    });
}

Raster blank() {
    // Clear pixels keep the paint's colour, so filtering across a stroke's edge does not blend in
    // a dark fringe.
    return Raster(kW, kH, withAlpha(kPaint, 0));
}

// Draws the two sides and the closed end at y = 0; the end at y = kH stays open. INSET shifts the
// sides and the head inward, but the sides still run to kH.
void uBay(Raster& r, float inset = 0) {
    Paint p = solid(kPaint);
    r.fillRect(inset, inset, inset + kLine, kH, p);
    r.fillRect(kW - inset - kLine, inset, kW - inset, kH, p);
    r.fillRect(inset, inset, kW - inset, inset + kLine, p);
}

Raster plainBay() {
    Raster r = blank();
    uBay(r);
    wear(r, 11);
    return r;
}

Raster arrowBay() {
    Raster r = blank();
    uBay(r);
    Paint p = solid(kPaint);
    r.fillRect(kW / 2 - 14, 230, kW / 2 + 14, 400, p);
    // The tip points at the closed end. The head's base at y = 236 overlaps the shaft, which
    // starts at 230, so no gap shows between them.
    r.fillPolygon({{kW / 2.0f, 130}, {kW / 2.0f + 62, 236}, {kW / 2.0f - 62, 236}}, p);
    wear(r, 12);
    return r;
}

Raster letterBay() {
    Raster r = blank();
    uBay(r);
    // Closes the end uBay leaves open.
    r.fillRect(0, kH - kLine, kW, kH, solid(kPaint));
    Paint p = solid(kPaint);
    // A block "P": stem and a bowl made of a ring segment.
    float cx = kW / 2.0f - 30, top = 170, bottom = 350, stem = 22;
    r.fillRect(cx - stem / 2, top, cx + stem / 2, bottom, p);
    float bowlR = 42, bowlCy = top + bowlR;
    r.fillRect(cx, top, cx + 30, top + stem, p);
    r.fillRect(cx, bowlCy + bowlR - stem, cx + 30, bowlCy + bowlR, p);
    r.fillSdf(
        cx + 20, top - 2, cx + 30 + bowlR + 12, top + bowlR * 2 + 2,
        [=](float x, float y) {
            // Keeps only the right half of the ring; the huge distance counts as outside. The ring
            // spans radii 20 to 42 about (128, 212), so its ends meet the two 22 px arms at y
            // 170..192 and 232..254.
            if (x < cx + 30) return 1e9f;
            return std::fabs(std::hypot(x - (cx + 30), y - bowlCy) - (bowlR - stem / 2)) - stem / 2;
        },
        p);
    wear(r, 13);
    return r;
}

Raster doubleBay() {
    Raster r = blank();
    Paint p = solid(kPaint);
    float gap = 9, w = 8;
    // Two nested outlines: the second starts at 17, leaving 9 px clear after the first one's 8.
    for (float off : {0.0f, w + gap}) {
        r.fillRect(off, off, off + w, kH, p);
        r.fillRect(kW - off - w, off, kW - off, kH, p);
        r.fillRect(off, off, kW - off, off + w, p);
    }
    wear(r, 14);
    return r;
}

Raster hatchedBay() {
    Raster r = blank();
    uBay(r);
    Paint p = solid(kPaint);
    float endY = 64;
    r.fillRect(0, endY, kW, endY + kLine * 0.8f, p);
    // Each stroke climbs 64 px right and 64 px up. Starting at -64 lets strokes that begin off the
    // left edge fill that corner too.
    for (float x = -endY; x < kW; x += 26) {
        float x0 = x, y0 = endY, x1 = x + endY, y1 = 0;
        r.fillSdf(
            0, 0, kW, endY,
            [=](float px, float py) {
                // Keeps the hatching off the side lines, the head line and the area below the
                // band.
                if (px < kLine || px > kW - kLine || py < kLine || py > endY) return 1e9f;
                return sdSegment(px, py, {x0, y0}, {x1, y1}, 4.5f);
            },
            p);
    }
    wear(r, 15);
    return r;
}

Raster spotFill(Rgba c) {
    Raster r(kW, kH, withAlpha(c, 0));
    float m = 4;
    // The glow decays with distance to the nearest edge: 40 px in it is about 0.37, and on the
    // centre line about 0.04, where alpha falls to roughly 0.57 of c.a.
    r.fillRoundRect(m, m, kW - m, kH - m, 18, [c](float x, float y) {
        float edge = std::min({x, y, kW - x, kH - y});
        float glow = std::exp(-edge / 40.0f);
        return withAlpha(mix(c, hex(0xffffff), 0.15f * glow), c.a * (0.55f + 0.45f * glow));
    });
    // Drawn after the fill so the outline lies over it, at its own alpha of 0.95 whatever c.a is.
    r.strokeRoundRect(m + 8, m + 8, kW - m - 8, kH - m - 8, 14, 14,
                      solid(withAlpha(mix(c, hex(0xffffff), 0.35f), 0.95f)));
    return r;
}

} // namespace

void registerMarkingTextures() {
    addTexture("parkroot1", plainBay);
    addTexture("parkroot2", arrowBay);
    addTexture("parkroot3", letterBay);
    addTexture("parkroot4", doubleBay);
    addTexture("parkroot5", hatchedBay);
    addTexture("parkrootempty", [] { return Raster(4, 4, Rgba{1, 1, 1, 0}); });
    addTexture("bluepark", [] { return spotFill({0.15f, 0.55f, 1.0f, 0.42f}); });
    addTexture("greenpark", [] { return spotFill({0.15f, 0.85f, 0.3f, 0.42f}); });
    addTexture("yellowpark", [] { return spotFill({1.0f, 0.82f, 0.1f, 0.42f}); });
    addTexture("whitepark", [] { return spotFill({1.0f, 1.0f, 1.0f, 0.28f}); });
}

} // namespace curbside::content
