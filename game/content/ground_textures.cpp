// Road, pavement and ground textures. Tileable ones say how many metres one repeat covers, so
// the city sets tiling = size / repeat.
#include <algorithm>
#include <cmath>

#include "game/content/noise.h"
#include "game/content/textures.h"

namespace curbside::content {

namespace {

const Rgba kWhitePaint{0.95f, 0.95f, 0.92f, 0.9f};

/// Dark asphalt with fine aggregate and faint patches; 256 px = 4 m, tiles seamlessly.
Raster asphalt(Rgba base, uint32_t seed) {
    Raster r(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float patch = fbm(x / 64.0f, y / 64.0f, 3, seed, 4);
            float grain = hash2(x, y, seed + 1);
            float k = 0.86f + 0.22f * patch + (grain - 0.5f) * 0.16f;
            if (grain > 0.985f) k += 0.25f;
            r.at(x, y) = shade(base, k);
            r.at(x, y).a = 1;
        }
    return r;
}

/// A paint stroke along v: white over transparent, worn. DASH is the painted fraction.
Raster roadLine(int w, int h, float dash, uint32_t seed) {
    Raster r(w, h, withAlpha(kWhitePaint, 0));
    r.fillRect(0, 0, float(w), h * dash, solid(kWhitePaint));
    r.multiplyAlpha([seed](float x, float y) { return 0.55f + 0.5f * fbm(x / 8, y / 8, 3, seed); });
    return r;
}

/// Zebra crossing: one stripe and one gap across u (0.5 m each), 64 x 256 px = 1 m x 4 m.
Raster crosswalk() {
    Raster r(64, 256, withAlpha(kWhitePaint, 0));
    r.fillRect(0, 0, 32, 256, solid(kWhitePaint));
    r.multiplyAlpha([](float x, float y) { return 0.6f + 0.5f * fbm(x / 10, y / 10, 3, 77); });
    return r;
}

/// A straight-ahead lane arrow, 64 x 256 px for 1 m x 4 m, tip at the top.
Raster laneArrow() {
    Raster r(64, 256, withAlpha(kWhitePaint, 0));
    r.fillRect(24, 90, 40, 250, solid(kWhitePaint));
    r.fillPolygon({{32, 6}, {60, 96}, {4, 96}}, solid(kWhitePaint));
    r.multiplyAlpha([](float x, float y) { return 0.6f + 0.5f * fbm(x / 8, y / 8, 3, 78); });
    return r;
}

/// Concrete kerb stones, 1 m per 128 px along u, a joint at each end, rounded top edge lit.
Raster kerb() {
    Raster r(128, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            float n = fbm(x / 12.0f, y / 12.0f, 3, 31, 0);
            float k = 0.78f + 0.16f * n + (y < 6 ? 0.1f : 0.0f) - (y > 28 ? 0.08f : 0.0f);
            if (x < 2 || x > 125) k *= 0.6f;
            r.at(x, y) = shade(hex(0xb9b7b1), k);
        }
    return r;
}

/// Square paving slabs, 4 x 4 slabs of 0.5 m in 256 px (2 m), each slightly different.
Raster slabs(Rgba base, float grout, int count, uint32_t seed) {
    Raster r(256, 256);
    int cell = 256 / count;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int cx = x / cell, cy = y / cell;
            float tint = 0.92f + 0.12f * hash2(cx, cy, seed);
            float n = fbm(x / 16.0f, y / 16.0f, 3, seed + 3, 16);
            float k = tint * (0.9f + 0.16f * n);
            int lx = x % cell, ly = y % cell;
            if (lx < 2 || ly < 2)
                k *= grout;
            else if (lx < 4 || ly < 4)
                k *= 1.05f;
            r.at(x, y) = shade(base, k);
        }
    return r;
}

/// Clay pavers laid in a running bond (the harbour district), 256 px = 2 m.
Raster pavers() {
    Raster r(256, 256);
    const int bw = 32, bh = 16;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int row = y / bh;
            int xs = x + (row % 2) * (bw / 2);
            int col = (xs / bw) % (256 / bw);
            float tint = 0.85f + 0.25f * hash2(col, row, 41);
            int lx = xs % bw, ly = y % bh;
            float k = tint * (0.92f + 0.12f * valueNoise(x / 6.0f, y / 6.0f, 42, 0));
            if (lx < 2 || ly < 2) k *= 0.55f;
            Rgba c = mix(hex(0x8a5a44), hex(0x6e6a66), hash2(col, row, 43) > 0.7f ? 0.7f : 0.0f);
            r.at(x, y) = shade(c, k);
        }
    return r;
}

/// Lawn: mottled greens with blade specks; 128 px = 2 m, tileable.
Raster grass() {
    Raster r(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float n = fbm(x / 32.0f, y / 32.0f, 4, 51, 4);
            float blade = hash2(x, y, 52);
            Rgba c = mix(hex(0x4f7d2c), hex(0x79a640), n);
            c = shade(c, 0.88f + 0.24f * blade);
            r.at(x, y) = c;
        }
    return r;
}

/// Kerbside parking lane: one 6 m bay (u) by 2.2 m (v), a separator line at the start and the
/// outer edge line along the bottom; tiles along u.
Raster kerbsideBays() {
    Raster r(256, 96, withAlpha(kWhitePaint, 0));
    r.fillRect(0, 0, 6, 96, solid(kWhitePaint));
    r.fillRect(0, 90, 40, 96, solid(kWhitePaint));
    r.fillRect(216, 90, 256, 96, solid(kWhitePaint));
    r.multiplyAlpha([](float x, float y) { return 0.55f + 0.5f * fbm(x / 8, y / 8, 3, 61); });
    return r;
}

/// Lot bays: one 2.8 m wide bay (u) by 5.6 m (v) with a separator at the left edge; tiles
/// along u for a row of perpendicular bays.
Raster lotBays() {
    Raster r(64, 128, withAlpha(kWhitePaint, 0));
    r.fillRect(0, 0, 3, 128, solid(kWhitePaint));
    r.multiplyAlpha([](float x, float y) { return 0.55f + 0.5f * fbm(x / 6, y / 6, 3, 62); });
    return r;
}

} // namespace

void registerGroundTextures() {
    addTexture("asphalt", [] { return asphalt(hex(0x3b3e43), 21); });
    addTexture("asphalt_worn", [] { return asphalt(hex(0x45464a), 22); });
    addTexture("road_dash", [] { return roadLine(16, 256, 0.5f, 23); });
    addTexture("road_edge", [] { return roadLine(16, 128, 1.0f, 24); });
    addTexture("road_stopline", [] { return roadLine(32, 128, 1.0f, 25); });
    addTexture("road_crosswalk", crosswalk);
    addTexture("road_arrow", laneArrow);
    addTexture("kerb", kerb);
    addTexture("pavement", [] { return slabs(hex(0xc9c6bf), 0.7f, 4, 33); });
    addTexture("plaza", [] { return slabs(hex(0xd8cfc0), 0.75f, 2, 34); });
    addTexture("pavement_dark", pavers);
    addTexture("grass", grass);
    addTexture("kerbside_bays", kerbsideBays);
    addTexture("lot_bays", lotBays);
}

} // namespace curbside::content
