// Pools of light laid on the road at night: a car's two headlight beams and a street lamp's
// circle. Both are see-through washes of warm white, alpha carrying the light's strength, so a
// single flat quad brightens whatever road it lies on.
#include <algorithm>
#include <cmath>

#include "game/content/textures.h"

namespace curbside::content {

namespace {

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Two beams from the lamps at the bottom edge (the car's nose) spreading toward the top (the
/// far end), each brightest on its axis and fading with distance; the beams merge ahead.
Raster headlightPool() {
    const int w = 64, h = 128;
    Raster r(w, h);
    const float across = 3.8f, along = 8.5f; // m, the quad's size in the car's content
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = (h - 0.5f - y) / h * along;       // m ahead of the near edge
            float s = ((x + 0.5f) / w - 0.5f) * across; // m across from the car's centre line
            float spread = 0.35f + d * 0.2f;
            float beams = 0;
            for (float lamp : {-0.6f, 0.6f}) {
                float k = (s - lamp) / spread;
                beams += std::exp(-k * k * 1.6f);
            }
            float reach = smooth(0.0f, 1.2f, d) * std::pow(std::max(0.0f, 1 - d / along), 1.4f);
            float edge = smooth(across / 2, across / 2 - 0.4f, std::fabs(s));
            float a = std::clamp(beams * 0.95f, 0.0f, 1.0f) * reach * edge;
            r.at(x, y) = withAlpha(hex(0xfff1d2), a);
        }
    return r;
}

/// A street lamp's circle on the ground: full in the middle, fading softly to nothing.
Raster lampPool() {
    const int n = 64;
    Raster r(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot((x + 0.5f) / n - 0.5f, (y + 0.5f) / n - 0.5f) * 2;
            float a = smooth(1.0f, 0.3f, d);
            r.at(x, y) = withAlpha(hex(0xffe2ad), a);
        }
    return r;
}

} // namespace

void registerLightTextures() {
    addTexture("headlight_pool", headlightPool);
    addTexture("lamp_pool", lampPool);
}

} // namespace curbside::content
