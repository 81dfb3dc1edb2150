// The driving-comfort sprites of the level HUD: the view and quit buttons (round, and worded), the arrow that
// points to the spot, the lock of the stage page. Round buttons are 128 x 128 px like the
// other HUD buttons.
#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

namespace {

const Rgba kWhite = hex(0xffffff);

Raster roundBase(const Tone& t) {
    Raster r(128, 128, withAlpha(t.base, 0));
    glossyDisc(r, 64, 60, 56, t);
    return r;
}

Raster quitButton() {
    Raster r = roundBase(toneRed());
    for (float dy : {3.0f, 0.0f}) {
        Rgba c = dy > 0 ? Rgba{0, 0, 0, 0.25f} : kWhite;
        r.line(42, 38 + dy, 86, 82 + dy, 13, solid(c));
        r.line(86, 38 + dy, 42, 82 + dy, 13, solid(c));
    }
    return r;
}

Raster cameraButton() {
    Raster r = roundBase(toneBlue());
    for (float dy : {3.0f, 0.0f}) {
        Rgba c = dy > 0 ? Rgba{0, 0, 0, 0.25f} : kWhite;
        r.fillRoundRect(32, 44 + dy, 96, 84 + dy, 8, solid(c));
        r.fillRect(50, 36 + dy, 72, 46 + dy, solid(c));
    }
    r.fillCircle(64, 64, 14, solid(toneBlue().dark));
    r.fillCircle(64, 64, 8, solid(withAlpha(kWhite, 0.8f)));
    return r;
}

/// An arrow pointing up (the HUD turns it toward the spot).
Raster pointerArrow() {
    Raster r(128, 128, {1, 0.85f, 0.2f, 0});
    std::vector<P2> shape = {{64, 8}, {112, 64}, {80, 64}, {80, 118}, {48, 118}, {48, 64}, {16, 64}};
    std::vector<P2> shadow;
    for (P2 p : shape)
        shadow.push_back({p.x, p.y + 4});
    r.fillPolygon(shadow, solid({0, 0, 0, 0.35f}));
    r.fillPolygon(shape, solid(hex(0xffd23a)));
    r.polyline({{64, 8}, {112, 64}, {80, 64}, {80, 118}, {48, 118}, {48, 64}, {16, 64}, {64, 8}}, 4,
               solid(hex(0x7a4a06)));
    return r;
}

Raster lockIcon() {
    Raster r(64, 64, {0.2f, 0.2f, 0.25f, 0});
    r.strokeRoundRect(18, 6, 46, 38, 12, 6, solid(hex(0xd8dde6)));
    r.fillRoundRect(10, 28, 54, 60, 6, solid(hex(0xf2b33a)));
    r.strokeRoundRect(10, 28, 54, 60, 6, 2, solid(hex(0x7a4a06)));
    r.fillCircle(32, 42, 5, solid(hex(0x5a3604)));
    r.fillRect(30, 44, 34, 53, solid(hex(0x5a3604)));
    return r;
}

} // namespace

void registerComfortSprites() {
    addTexture("btn_quit", quitButton);
    addTexture("btn_quit_text", [] { return textButton(256, 96, toneRed(), "QUIT"); });
    addTexture("btn_camera", cameraButton);
    addTexture("hud_pointer", pointerArrow);
    addTexture("icon_lock", lockIcon);
}

} // namespace curbside::content
