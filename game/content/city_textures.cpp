// Building and prop textures. A facade is 4 window bays by 4 storeys in 256 x 256 px and
// stands for 12 m x 12.8 m of wall (bays 3 m wide, storeys 3.2 m high), so a wall of W x H
// metres uses tiling (W / 12, H / 12.8). Each "<facade>_glow" texture holds only that facade's
// lit windows, and "<facade>_night" is the facade with that glow in its alpha (drawn in one
// pass: the windows shine unlit through the evening light).
#include <algorithm>
#include <cmath>
#include <string>

#include "game/content/noise.h"
#include "game/content/text.h"
#include "game/content/textures.h"

namespace curbside::content {

namespace {

// Picks the surface pattern wallAt paints behind the windows. Adding a value needs its own case
// there, since anything unlisted falls through to the plaster default.
enum class Wall { Stone, Brick, Plaster, Glass, Concrete, Corrugated };

// Filled by position in the constants below and in registerCityTextures, so the order of the
// members matters: a member inserted in the middle shifts every value after it.
struct FacadeStyle {
    Wall wall = Wall::Plaster;
    Rgba wallColor = hex(0xe8e0d0);
    Rgba frame = hex(0xf4f4f0);
    // Pixels from the bay's top left corner, y growing downward. At 0.05 m per pixel of height,
    // the default window from 10 to 50 is 2 m high.
    float wx0 = 14, wy0 = 10, wx1 = 50, wy1 = 50; ///< window inside a 64 x 64 bay
    bool arched = false;
    bool sill = true;
    bool band = false; ///< a horizontal band at each floor line
    bool shutters = false;
    Rgba shutter = hex(0x4d7a5a);
    // Chance for each of the 16 windows to be lit. facade raises the result to two windows when
    // the draw gives fewer.
    float litShare = 0.25f;
    uint32_t seed = 1;
};

// Returns a brightness factor, not a colour. Odd rows shift by half a brick: at x = 8, y = 9 the
// row is 1 and xs is 16, so lx is 0 and the pixel is mortar. The hash takes brick and row numbers,
// so one brick keeps one shade.
float brickPattern(int x, int y, uint32_t seed) {
    const int bw = 16, bh = 8;
    int row = y / bh;
    int xs = x + (row % 2) * (bw / 2);
    int lx = xs % bw, ly = y % bh;
    if (lx == 0 || ly == 0) return 0.62f;
    return 0.86f + 0.22f * hash2(xs / bw, row, seed);
}

// Gives the bare wall colour at a texture pixel as the base colour times a brightness factor. The
// pattern depends only on the style and the pixel, so painting the same style twice gives the same
// wall.
Rgba wallAt(const FacadeStyle& s, int x, int y) {
    float n = fbm(x / 20.0f, y / 20.0f, 3, s.seed, 13);
    switch (s.wall) {
    case Wall::Brick:
        return shade(s.wallColor, brickPattern(x, y, s.seed) * (0.92f + 0.1f * n));
    case Wall::Stone: {
        int row = y / 16;
        int xs = x + (row % 2) * 24;
        float k = (y % 16 == 0 || xs % 48 == 0) ? 0.84f : 0.95f + 0.08f * hash2(xs / 48, row, s.seed);
        return shade(s.wallColor, k * (0.95f + 0.08f * n));
    }
    case Wall::Glass: {
        // Brightness falls within each 64 px storey, from 1.10 at its top row to about 0.85 at its
        // bottom row, then starts again. The noise is not used here.
        float k = 0.85f + 0.25f * (1 - float(y % 64) / 64.0f);
        return shade(s.wallColor, k);
    }
    case Wall::Concrete: {
        // Joints are 2 px wide, one at each storey line and one at every second bay (128 px),
        // which gives panels of 6 m x 3.2 m.
        float k = ((x % 128) < 2 || (y % 64) < 2) ? 0.8f : 0.92f + 0.12f * n;
        return shade(s.wallColor, k);
    }
    case Wall::Corrugated: {
        // One rib is 8 px wide, so exactly 32 ribs fit into the 256 px and the sine meets itself
        // where the texture repeats.
        float rib = 0.5f + 0.5f * std::sin(float(x) * 6.2831853f / 8.0f);
        return shade(s.wallColor, 0.78f + 0.22f * rib + 0.06f * n);
    }
    case Wall::Plaster:
    default:
        return shade(s.wallColor, 0.93f + 0.1f * n);
    }
}

/// Day glass: sky reflection fading down with a soft diagonal highlight.
Rgba glassAt(float u, float v) {
    Rgba c = mix(hex(0x9fbfd6), hex(0x3d566b), v);
    // The highlight is brightest where u + 0.6 v is 0.55 and fades out 1/6 away from there. At v =
    // 0 its centre is u = 0.55, at v = 0.5 it is u = 0.25, hence the slant.
    float hl = std::max(0.0f, 1 - std::fabs((u + v * 0.6f) - 0.55f) * 6);
    return mix(c, hex(0xe8f2f8), hl * 0.45f);
}

// Lamp light, paler at the top of the window and more orange below. The warm value is drawn once
// per window and blends in up to 30% of a pale tone, so lit windows differ slightly.
Rgba litAt(float u, float v, float warm) {
    Rgba c = mix(hex(0xffe6a3), hex(0xf3a64a), v * 0.8f);
    return mix(c, hex(0xfff3d0), warm * 0.3f);
}

// Returns a signed distance, negative inside the window, which lets facade grow the shape for the
// frame and cut the bars out of it. The lambdas capture by value because they are used after this
// call has returned.
Sdf windowShape(const FacadeStyle& s, float ox, float oy) {
    float cx = ox + (s.wx0 + s.wx1) / 2, cy = oy + (s.wy0 + s.wy1) / 2;
    float hx = (s.wx1 - s.wx0) / 2, hy = (s.wy1 - s.wy0) / 2;
    if (!s.arched) return [=](float x, float y) { return sdRoundBox(x, y, cx, cy, hx, hy, 1); };
    // An arched window is a half circle of radius hx on top of a box. For the warehouse (16, 14 to
    // 48, 54) hx is 16, so the arch spans y 14 to 30 and the box 30 to 54. The window must be at
    // least hx high.
    float topY = oy + s.wy0 + hx;
    return [=](float x, float y) {
        float box = sdRoundBox(x, y, cx, (topY + oy + s.wy1) / 2, hx, (oy + s.wy1 - topY) / 2, 0);
        float arch = y < topY ? std::hypot(x - cx, y - topY) - hx : 1e9f;
        return std::min(box, arch);
    };
}

// Paints either the full facade or only its lit panes. Both modes run the same random draws from
// the same seed before they part, so they agree on which windows are lit and how warm they are.
Raster facade(const FacadeStyle& s, bool glowOnly) {
    // The glow's empty pixels have zero alpha but a warm colour, so mixing a pane's edge with its
    // neighbours does not pull it toward black.
    Raster r(256, 256, glowOnly ? withAlpha(hex(0xffd080), 0) : Rgba{});
    if (!glowOnly)
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                r.at(x, y) = wallAt(s, x, y);
    // Which windows are lit, decided once so a facade and its night overlay agree; at least
    // two are lit so every overlay shows something.
    Rng rng(s.seed * 7919u + 3);
    bool litWindow[16];
    float warmth[16];
    int litCount = 0;
    for (int i = 0; i < 16; ++i) {
        litWindow[i] = rng.chance(s.litShare);
        warmth[i] = rng.uniform();
        litCount += litWindow[i];
    }
    // Visits windows 5, 11, 1, 7 and so on until two are lit. The old state is counted before it
    // is overwritten, so a window already lit adds 0: with only window 5 lit, the first step
    // changes nothing and the second lights 11. The step of 6 reaches eight different windows, so
    // the loop ends.
    for (int i = 5; litCount < 2; i += 6)
        litCount += !litWindow[i % 16], litWindow[i % 16] = true;
    for (int floor = 0; floor < 4; ++floor) {
        // The band takes the lowest 6 px (0.3 m) of the storey. It goes down before the windows so
        // that sills reaching into it, such as the warehouse's from 56 to 60, stay on top.
        if (!glowOnly && s.band)
            r.fillRect(0, floor * 64.0f + 58, 256, floor * 64.0f + 64, solid(shade(s.wallColor, 0.8f)));
        for (int bay = 0; bay < 4; ++bay) {
            float ox = bay * 64.0f, oy = floor * 64.0f;
            bool lit = litWindow[floor * 4 + bay];
            float warm = warmth[floor * 4 + bay];
            Sdf win = windowShape(s, ox, oy);
            float x0 = ox + s.wx0, y0 = oy + s.wy0, x1 = ox + s.wx1, y1 = oy + s.wy1;
            // Centres of the glazing bars: the upright in the middle, the crossbar 38% down from
            // the top. For the stone facade's window (y 8 to 50) the crossbar sits near y = 24.
            float mx = (x0 + x1) / 2, my = y0 + (y1 - y0) * 0.38f;
            if (glowOnly) {
                // The light shows between the glazing bars the facade draws over its windows.
                auto pane = [=](float x, float y) {
                    // The half widths 1.5 and 1.2 repeat those of the bars painted at the end of
                    // the loop; change both together or the glow spills over the bars. The extra 4
                    // px carry the cut past the window's edge.
                    float bars = std::min(sdRoundBox(x, y, mx, (y0 + y1) / 2, 1.5f, (y1 - y0) / 2 + 4, 0),
                                          sdRoundBox(x, y, (x0 + x1) / 2, my, (x1 - x0) / 2 + 4, 1.2f, 0));
                    // Inside the window and outside the bars: the larger of the two distances is
                    // negative only where both hold.
                    return std::max(win(x, y), -bars);
                };
                if (lit)
                    r.fillSdf(x0, y0, x1, y1, pane, [=](float x, float y) {
                        return litAt((x - x0) / (x1 - x0), (y - y0) / (y1 - y0), warm);
                    });
                // Shutters, frame and sill give no light, so the glow pass stops here.
                continue;
            }
            if (s.shutters) {
                // Each shutter is 8 px wide and 1 px off the opening. The 3 px frame painted next
                // covers its inner edge, so the order matters.
                r.fillRect(x0 - 9, y0, x0 - 1, y1, solid(s.shutter));
                r.fillRect(x1 + 1, y0, x1 + 9, y1, solid(s.shutter));
            }
            // Frame, then glass (lit or reflecting), then glazing bars.
            r.fillSdf(
                x0 - 3, y0 - 3, x1 + 3, y1 + 3, [win](float x, float y) { return win(x, y) - 3; },
                solid(s.frame));
            r.fillSdf(x0, y0, x1, y1, win, [=](float x, float y) {
                // Coordinates run from 0 to 1 over the window's bounding rectangle, for arched
                // windows too, and match those of the glow pass, so both give a lit pixel the same
                // colour.
                float u = (x - x0) / (x1 - x0), v = (y - y0) / (y1 - y0);
                return lit ? litAt(u, v, warm) : glassAt(u, v);
            });
            r.fillRect(mx - 1.5f, y0, mx + 1.5f, y1, solid(s.frame));
            r.fillRect(x0, my - 1.2f, x1, my + 1.2f, solid(s.frame));
            // Starts 2 px below the opening, overlapping the 3 px frame by 1 px so that no wall
            // shows between them, and sticks out 5 px on either side.
            if (s.sill) r.fillRect(x0 - 5, y1 + 2, x1 + 5, y1 + 6, solid(shade(s.wallColor, 1.12f)));
        }
    }
    return r;
}

// After the two colours come wx0, wy0, wx1, wy1, then arched, sill, band, shutters, the shutter
// colour, litShare and the seed. Each style has its own seed, so lit windows and wall noise differ
// between facades.
const FacadeStyle kStone{Wall::Stone, hex(0xe6dcc6), hex(0xf7f3ea), 16,    8,  48,   50,
                         false,       true,          true,          false, {}, 0.2f, 101};
// Panes from 2 to 62 with 3 px frames make the frames of neighbouring bays meet, so no wall shows
// between the windows of a storey.
const FacadeStyle kOffice{Wall::Glass, hex(0x6f8fa6), hex(0xd7dde2), 2,     4,  62,    56,
                          false,       false,         true,          false, {}, 0.18f, 102};
const FacadeStyle kBrickLight{Wall::Brick, hex(0xc98b5e), hex(0xf2efe8), 16,    12, 48,    50,
                              false,       true,          false,         false, {}, 0.25f, 103};
const FacadeStyle kPlaster{Wall::Plaster, hex(0xf1e6d3), hex(0xffffff), 18,    12, 46, 48, false, true,
                           false,         true,          hex(0x4f7f66), 0.22f, 104};
const FacadeStyle kModern{Wall::Concrete, hex(0xf0f0ee), hex(0x3b3f45), 6,     12, 58,   48,
                          false,          false,         true,          false, {}, 0.2f, 105};
const FacadeStyle kWarehouse{Wall::Brick, hex(0x8e4a35), hex(0x3a3530), 16,    14, 48,    54,
                             true,        true,          true,          false, {}, 0.45f, 106};
const FacadeStyle kIndustrial{
    Wall::Corrugated, hex(0x9aa3a8), hex(0x4a4f55), 8, 8, 56, 26, false, false, false, false, {}, 0.4f, 107};
const FacadeStyle kFlats{Wall::Concrete, hex(0xb9b2a6), hex(0x5a5650), 12,    12, 52,    46,
                         false,          true,          true,          false, {}, 0.55f, 108};

// Registers three textures for one style. The lambdas hold their own copy of the style because
// they paint later, when the texture is first used.
void addFacade(const std::string& name, const FacadeStyle& s) {
    addTexture(name, [s] { return facade(s, false); });
    addTexture(name + "_glow", [s] { return facade(s, true); });
    addGlowTexture(name + "_night", [s] {
        Raster r = facade(s, false);
        Raster glow = facade(s, true);
        // The alpha is the glow inverted: 1 on walls, frames, bars and dark windows, falling to 0
        // where a pane glows fully. It works as a mask for the evening light, not as transparency.
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                r.at(x, y).a = 1 - glow.at(x, y).a;
        return r;
    });
}

struct ShopStyle {
    // Painted on the board and also hashed to seed the goods in the windows, so renaming a shop
    // rearranges its display.
    std::string sign;
    Rgba awning;
    Rgba signColor;
    Rgba frame;
    bool garageDoor = false;
};

/// One shop front, 256 x 128 px for 8 m x 4 m: sign board, awning, display windows and a door.
Raster shopFront(const ShopStyle& s) {
    Raster r(256, 128);
    r.fill(solid(shade(s.frame, 0.9f)));
    // Sign board.
    r.fillRect(0, 0, 256, 30, vgradient(0, 30, shade(s.signColor, 1.1f), shade(s.signColor, 0.85f)));
    TextStyle ts;
    ts.size = 24;
    ts.color = hex(0xffffff);
    ts.shadowOffset = 1.5f;
    drawTextFit(r, s.sign, 128, 15, 220, ts);
    // A garage door fills the front below the sign, so the function returns before the awning,
    // windows and door, and the style's awning colour goes unused.
    if (s.garageDoor) {
        r.fillRect(20, 36, 236, 128, solid(hex(0xb9bcc0)));
        for (float y = 40; y < 128; y += 8)
            r.fillRect(20, y, 236, y + 2, solid(hex(0x8d9196)));
        return r;
    }
    // Awning with stripes.
    for (int i = 0; i < 16; ++i) {
        Rgba c = (i % 2) ? hex(0xf7f5ef) : s.awning;
        // Each stripe widens by 1 px on both sides toward the bottom, so neighbours overlap and
        // leave no gap.
        r.fillPolygon({{i * 16.0f, 30}, {i * 16.0f + 16, 30}, {i * 16.0f + 17, 48}, {i * 16.0f - 1, 48}},
                      solid(c));
    }
    // Half circles hang below the awning's edge. They use the same odd and even colours as the
    // stripes, so each continues the stripe above it.
    for (int i = 0; i < 16; ++i)
        r.fillCircle(i * 16.0f + 8, 48, 8, solid((i % 2) ? hex(0xf7f5ef) : s.awning));
    // Display windows either side of the door, with warm interiors and goods.
    auto window = [&](float x0, float x1) {
        r.fillRect(x0, 58, x1, 118, vgradient(58, 118, hex(0xf4d9a8), hex(0x9c7a52)));
        // Adding the left edge (8 or 156) to the seed gives the two windows of one shop different
        // goods.
        Rng rng(std::hash<std::string>{}(s.sign) + uint64_t(x0));
        // Goods are at most 10 px wide and start at least 10 px apart, so they do not overlap, and
        // the limit x1 - 10 keeps the last one inside the window.
        for (float x = x0 + 6; x < x1 - 10; x += rng.range(10, 18)) {
            float h = rng.range(8, 22);
            // Each step adds 0x20 red, 0x10 green and 0x08 blue. Five steps give 0xfad7d8, so no
            // channel carries into the next; a bigger step or count could.
            r.fillRoundRect(x, 112 - h, x + rng.range(6, 10), 112, 2,
                            solid(hex(0x5a87b0 + uint32_t(rng.irange(0, 5)) * 0x201008)));
        }
        // The ledge is painted after the goods and hides their lowest 4 px, so they seem to stand
        // behind it.
        r.fillRect(x0, 108, x1, 118, solid(shade(s.frame, 0.7f)));
        r.fillPolygon({{x0 + 4, 60}, {x0 + 22, 60}, {x0 + 8, 106}, {x0 + 4, 106}},
                      solid(withAlpha(hex(0xffffff), 0.25f)));
        r.strokeRoundRect(x0, 58, x1, 118, 0, 4, solid(s.frame));
    };
    window(8, 100);
    window(156, 248);
    r.fillRect(110, 56, 146, 128, solid(shade(s.frame, 0.55f)));
    r.fillRect(114, 60, 142, 124, vgradient(60, 124, hex(0xb7cfe0), hex(0x50687a)));
    r.fillRect(135, 90, 139, 94, solid(hex(0xd8d0b0)));
    return r;
}

// Blends two colours by smooth noise, then varies each pixel's brightness by the grain. With grain
// 0.2 a hash of 0.5 leaves the colour alone and a hash of 1 gives 1.1.
Raster simpleNoise(int w, int h, Rgba a, Rgba b, float scale, uint32_t seed, float grain) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float n = fbm(x / scale, y / scale, 4, seed, int(w / scale));
            Rgba c = mix(a, b, n);
            r.at(x, y) = shade(c, 1 + (hash2(x, y, seed + 9) - 0.5f) * grain);
        }
    return r;
}

// Diagonal stripes, since the colour depends on x + y. With period 48, a sum of 30 gives t =
// 0.625, the second colour, 6 px from the nearest edge; pixels less than 1 px from an edge take
// the half mix to soften it.
Raster stripes(int w, int h, Rgba a, Rgba b, float period) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = std::fmod(float(x + y) / period, 1.0f);
            float edge = std::min(std::fabs(t - 0.5f), std::min(t, 1 - t)) * period;
            Rgba c = t < 0.5f ? a : b;
            if (edge < 1) c = mix(a, b, 0.5f);
            r.at(x, y) = c;
        }
    return r;
}

Raster cone() {
    Raster r(64, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x) {
            bool band = (y > 30 && y < 50) || (y > 70 && y < 84);
            Rgba c = band ? hex(0xf2f2ee) : hex(0xf26a1b);
            r.at(x, y) = shade(c, 0.92f + 0.1f * valueNoise(x / 4.0f, y / 4.0f, 71, 16));
        }
    return r;
}

Raster foliage(Rgba dark, Rgba light, uint32_t seed) {
    Raster r(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float n = fbm(x / 16.0f, y / 16.0f, 4, seed, 8);
            // Integer division gives each 4 x 4 px block one hash value, which makes leaf-sized
            // flecks over the smooth noise. The clamp below is needed because the sum can leave
            // 0..1.
            float leaf = hash2(x / 4, y / 4, seed + 1);
            Rgba c = mix(dark, light, std::clamp(n * 1.3f - 0.15f + (leaf - 0.5f) * 0.3f, 0.0f, 1.0f));
            r.at(x, y) = c;
        }
    return r;
}

Raster container() {
    Raster r(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float rib = 0.5f + 0.5f * std::sin(float(x) * 6.2831853f / 10.0f);
            float k = 0.76f + 0.2f * rib + 0.08f * fbm(x / 16.0f, y / 16.0f, 3, 81, 8);
            // Darkens a border of 5 px at top and bottom and 3 px at the sides, which reads as the
            // container's frame.
            if (y < 5 || y > 122 || x < 3 || x > 124) k *= 0.7f;
            r.at(x, y) = shade(hex(0xf0f0f0), k);
        }
    return r;
}

Raster poster() {
    Raster r(128, 256);
    r.fill(vgradient(0, 256, hex(0x2d9cdb), hex(0x8e44ad)));
    r.fillCircle(64, 96, 44, solid(hex(0xffd34d)));
    r.fillRoundRect(20, 170, 108, 196, 6, solid(hex(0xffffff, 0.9f)));
    TextStyle ts;
    ts.size = 22;
    ts.color = hex(0xffffff);
    ts.shadowOffset = 1.5f;
    drawTextFit(r, "SUMMER", 64, 30, 110, ts);
    ts.size = 16;
    ts.color = hex(0x8e44ad);
    // The style is reused from the headline, so its shadow has to be switched off for the text on
    // the white panel.
    ts.shadowOffset = 0;
    drawTextFit(r, "SALE -50%", 64, 183, 80, ts);
    return r;
}

Raster water() {
    Raster r(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Noise cells are 16 px wide but 8 px high, which stretches the pattern into flat
            // ripples.
            float n = fbm(x / 16.0f, y / 8.0f, 4, 91, 8);
            r.at(x, y) = mix(hex(0x1d3b4f), hex(0x3f6f86), n);
        }
    return r;
}

Raster roofGravel(Rgba base, uint32_t seed) {
    Raster r(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float n = fbm(x / 24.0f, y / 24.0f, 3, seed, 5);
            float g = hash2(x, y, seed + 1);
            // Broad patches come from the smooth noise and single stones from the per-pixel hash;
            // at 0.5 for both the factor is 0.92.
            r.at(x, y) = shade(base, 0.82f + 0.2f * n + (g - 0.5f) * 0.2f);
        }
    return r;
}

} // namespace

void registerCityTextures() {
    addFacade("facade_stone", kStone);
    addFacade("facade_office", kOffice);
    addFacade("facade_brick", kBrickLight);
    addFacade("facade_plaster", kPlaster);
    addFacade("facade_modern", kModern);
    addFacade("facade_warehouse", kWarehouse);
    addFacade("facade_industrial", kIndustrial);
    addFacade("facade_flats", kFlats);

    const ShopStyle shops[] = {
        {"CAFE", hex(0xc0392b), hex(0x6d3b2a), hex(0x3b3b3b)},
        {"BAKERY", hex(0xe67e22), hex(0x8a5a2b), hex(0x5a4636)},
        {"MARKET", hex(0x27ae60), hex(0x1e7a46), hex(0x2f3b35)},
        {"BOOKS", hex(0x2c6fb5), hex(0x1f3f66), hex(0x2a2f38)},
        {"PHARMACY", hex(0x16a085), hex(0x0f7a66), hex(0xdadada)},
        {"PIZZA", hex(0xd35400), hex(0xa0281e), hex(0x3a2a22)},
        {"HARBOUR BAR", hex(0x1f4e79), hex(0x16324f), hex(0x2b2b2b)},
        {"AUTO REPAIR", hex(0xf1c40f), hex(0x2c3e50), hex(0x555a60), true},
        {"FISH MARKET", hex(0x2980b9), hex(0x0e4d64), hex(0x3b4045)},
    };
    // Paired with shops by index, so both lists need the same order and length: entry 7 joins
    // "shop_garage" to AUTO REPAIR, the one with a garage door.
    const char* shopNames[] = {"shop1", "shop2",    "shop3",       "shop4",    "shop5",
                               "shop6", "shop_bar", "shop_garage", "shop_fish"};
    // The shop is copied into the lambda because the local array is gone by the time the texture
    // is painted.
    for (size_t i = 0; i < std::size(shops); ++i)
        addTexture(shopNames[i], [s = shops[i]] { return shopFront(s); });

    addTexture("roof", [] { return roofGravel(hex(0x8c8a86), 111); });
    addTexture("roof_dark", [] { return roofGravel(hex(0x55575a), 112); });
    // Goes through facade with an empty window rectangle and no sill, band or shutters, so the
    // brick keeps the pattern and metre scale of the brick facades.
    addTexture("brick", [] {
        return facade({Wall::Brick, hex(0xa0523a), {}, 0, 0, 0, 0, false, false, false, false, {}, 0, 113},
                      false);
    });
    addTexture("wall", [] {
        return facade({Wall::Concrete, hex(0xc4c0b8), {}, 0, 0, 0, 0, false, false, false, false, {}, 0, 114},
                      false);
    });
    addTexture("metal", [] { return simpleNoise(64, 64, hex(0xa9afb5), hex(0xc9ced3), 8, 115, 0.05f); });
    addTexture("barrier_stripes", [] { return stripes(256, 64, hex(0xd62828), hex(0xf5f5f2), 48); });
    addTexture("hazard_stripes", [] { return stripes(256, 64, hex(0xf4c20d), hex(0x222222), 48); });
    addTexture("cone", cone);
    addTexture("foliage", [] { return foliage(hex(0x2f5a1f), hex(0x6da33a), 121); });
    addTexture("foliage_dark", [] { return foliage(hex(0x223f1c), hex(0x4d7a34), 122); });
    addTexture("bark", [] { return simpleNoise(64, 64, hex(0x4a3526), hex(0x6e5038), 6, 123, 0.2f); });
    addTexture("container", container);
    addTexture("poster", poster);
    addTexture("water", water);
}

} // namespace curbside::content
