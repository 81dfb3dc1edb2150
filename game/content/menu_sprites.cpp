// The main menu's sprites: the top and bottom strips, the coin display, the menu buttons, the
// settings panel and the garage's back button. Round buttons are 128 x 128 px, strips
// 512 x 64 px, panels 512 px wide; the menu scene sizes its Images to match.
#include <cmath>
#include <vector>

#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

namespace {

constexpr float kTau = 6.2831853f;
const Rgba kWhite = hex(0xffffff);

/// A strip across the screen: a dark glassy band with a bright edge toward the screen centre.
Raster strip(bool top) {
    Raster r(512, 64, {0.04f, 0.06f, 0.1f, 0});
    r.fillRect(0, 0, 512, 64, vgradient(0, 64, {0.1f, 0.14f, 0.22f, 0.86f}, {0.03f, 0.05f, 0.09f, 0.86f}));
    float edge = top ? 60 : 0;
    r.fillRect(0, edge, 512, edge + 4, solid(withAlpha(hex(0x2bd4ff), 0.9f)));
    r.fillRect(0, top ? 56 : 4, 512, top ? 60 : 8, solid(withAlpha(hex(0x2bd4ff), 0.25f)));
    return r;
}

void iconGear(Raster& r, float cx, float cy, float s, Rgba c) {
    std::vector<P2> pts;
    const int teeth = 8;
    float ro = s * 0.42f, ri = s * 0.32f;
    for (int i = 0; i < teeth * 4; ++i) {
        float a = kTau * (i + 0.5f) / (teeth * 4);
        float rad = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        pts.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
    r.fillPolygon(pts, solid(c));
}

Raster roundIcon(const Tone& t, void (*icon)(Raster&, float, float, float, Rgba)) {
    Raster r(128, 128, withAlpha(t.base, 0));
    glossyDisc(r, 64, 60, 56, t);
    icon(r, 64, 60, 100, {0, 0, 0, 0.25f});
    icon(r, 64, 57, 100, kWhite);
    return r;
}

Raster settingsButton() {
    Raster r(128, 128, withAlpha(toneBlue().base, 0));
    glossyDisc(r, 64, 60, 56, toneBlue());
    iconGear(r, 64, 60, 80, {0, 0, 0, 0.25f});
    iconGear(r, 64, 57, 80, kWhite);
    r.fillCircle(64, 57, 11, solid(toneBlue().base));
    return r;
}

void iconDots(Raster& r, float cx, float cy, float s, Rgba c) {
    for (int i = -1; i <= 1; ++i)
        r.fillCircle(cx + i * s * 0.24f, cy, s * 0.09f, solid(c));
}

void iconCross(Raster& r, float cx, float cy, float s, Rgba c) {
    float h = s * 0.24f;
    r.line(cx - h, cy - h, cx + h, cy + h, s * 0.13f, solid(c));
    r.line(cx - h, cy + h, cx + h, cy - h, s * 0.13f, solid(c));
}

void iconBack(Raster& r, float cx, float cy, float s, Rgba c) {
    iconArrow(r, cx - 2, cy, s, c, false);
}

Raster coinPill() {
    Raster r(256, 80, {0.04f, 0.06f, 0.1f, 0});
    r.fillRoundRect(2, 4, 254, 78, 36, solid({0, 0, 0, 0.25f}));
    r.fillRoundRect(2, 2, 254, 74, 36,
                    vgradient(2, 74, {0.16f, 0.2f, 0.3f, 0.92f}, {0.06f, 0.08f, 0.14f, 0.92f}));
    r.strokeRoundRect(4, 4, 252, 72, 34, 3, solid(withAlpha(hex(0xffd34d), 0.7f)));
    return r;
}

Raster settingsPanel() {
    Raster r(512, 256, withAlpha(hex(0xf3f6fa), 0));
    panel(r, 6, 6, 506, 250, 30, hex(0xfdfdfd), hex(0xdfe7ef), hex(0x2a4b7c));
    // A soft divider between the graphics row and the sound row.
    r.fillRect(40, 150, 472, 152, solid(withAlpha(hex(0x2a4b7c), 0.18f)));
    return r;
}

// The music and effects row under the settings card: a card of its own in the same style, so
// the two read as one page rather than a panel and a loose strip.
Raster mixerPanel() {
    Raster r(512, 88, withAlpha(hex(0xf3f6fa), 0));
    panel(r, 6, 4, 506, 86, 24, hex(0xfdfdfd), hex(0xdfe7ef), hex(0x2a4b7c));
    return r;
}

Raster startButton() {
    Raster r = textButton(256, 96, toneGreen(), "");
    buttonText(r, "PLAY", 140, 44, 44, 150);
    iconPlay(r, 52, 45, 52, kWhite);
    return r;
}

} // namespace

void registerMenuSprites() {
    addTexture("menu_strip_top", [] { return strip(true); });
    addTexture("menu_strip_bottom", [] { return strip(false); });
    addTexture("menu_coin_pill", coinPill);
    addTexture("btn_settings", settingsButton);
    addTexture("btn_start", startButton);
    addTexture("btn_more", [] { return roundIcon(toneOrange(), iconDots); });
    addTexture("btn_close", [] { return roundIcon(toneRed(), iconCross); });
    addTexture("btn_back", [] { return roundIcon(toneBlue(), iconBack); });
    addTexture("panel_settings", settingsPanel);
    addTexture("panel_mixer", mixerPanel);
}

} // namespace curbside::content
