// The cars' own surfaces: window glass that mirrors a bright sky above a dark street, the
// number plate and the door seams of parked cars.
#include <cmath>
#include <vector>

#include "game/content/textures.h"

namespace curbside::content {

namespace {

/// Glass: the sky reflected in the upper part, the street's dark in the lower, and a soft
/// diagonal sheen so a moving car's windows catch the light.
Raster glass() {
    const int n = 64;
    Raster r(n, n);
    r.fill(vgradient(0, n, hex(0x9fc2dc), hex(0x141b24)));
    r.fill([&](float x, float y) {
        float d = std::fabs((x - y * 0.6f) - n * 0.35f);
        float k = std::max(0.0f, 1 - d / (n * 0.09f));
        return withAlpha(hex(0xe8f4ff), 0.35f * k * (1 - y / n));
    });
    return r;
}

/// A white plate with a thin dark border and a row of blocky characters.
Raster plate() {
    const int w = 128, h = 32;
    Raster r(w, h, hex(0xf2f2ea));
    r.strokeRoundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 3, 2, solid(hex(0x1d1f24)));
    r.fillRect(5, 4, 14, h - 4, solid(hex(0x2a4fa8)));
    const float glyph[7] = {0, 1, 1, 0, 1, 1, 1};
    for (int i = 0; i < 7; ++i) {
        float x = 22 + i * 14.0f;
        if (glyph[i] == 0) continue;
        r.fillRoundRect(x, 8, x + 9, h - 8, 1.5f, solid(hex(0x1d1f24)));
        r.fillRect(x + 3, 13, x + 6, h - 13, solid(hex(0xf2f2ea)));
    }
    return r;
}

/// The showroom platform's top: a pool of light under the car fading to the rim, with two
/// fine rings like a turntable's grooves.
Raster showroomPool() {
    const int n = 256;
    Raster r(n, n);
    r.fill(rgradient(n / 2.0f, n / 2.0f, n / 2.0f, hex(0x8a909c), hex(0x2e323b)));
    for (float radius : {n * 0.36f, n * 0.46f})
        r.strokeCircle(n / 2.0f, n / 2.0f, radius, 1.5f, solid(hex(0x1e2129, 0.6f)));
    return r;
}

/// A parked car's door panels, laid over its sill (from arch to arch) and tinted by its paint:
/// dark seams at the doors' edges (and between the doors of a four-door car). The seams stand
/// evenly about the middle, since one side of the box reads the image the other way round.
Raster doors(bool four) {
    const int w = 128, h = 32;
    Raster r(w, h, hex(0xffffff));
    std::vector<float> seams{0.05f, 0.95f};
    if (four) seams.push_back(0.5f);
    for (float u : seams)
        r.fillRect(u * w - 1, 2, u * w + 1, h - 4, solid(hex(0x3a3a3a)));
    return r;
}

} // namespace

void registerCarTextures() {
    addTexture("car_doors4", [] { return doors(true); });
    addTexture("car_doors2", [] { return doors(false); });
    addTexture("showroom_pool", showroomPool);
    addTexture("car_glass", glass);
    addTexture("car_plate", plate);
}

} // namespace curbside::content
