/*
 * Paints the share card back to front on one raster: gradient, enlarged picture, caption, stars,
 * coins and brand text. The picture is first painted by name into a small raster of its own, then
 * drawScaled() enlarges it onto the card. Later drawing covers earlier, so the order of the steps
 * matters.
 */
#include "game/content/share_card.h"

#include <algorithm>
#include <cmath>

#include "game/content/text.h"
#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

namespace {

/// Draws SRC scaled by FACTOR (bilinear) with its top-left corner at (X, Y).
void drawScaled(Raster& dst, const Raster& src, int x, int y, float factor) {
    int w = static_cast<int>(src.width() * factor), h = static_cast<int>(src.height() * factor);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Maps the centre of each target pixel back into the source. The upper limit keeps x0
            // + 1 inside: at width 256, sx stops at 254.999, so x0 is 254 and its neighbour 255.
            // The source must be at least two pixels wide and high.
            float sx = std::clamp((i + 0.5f) / factor - 0.5f, 0.0f, src.width() - 1.001f);
            float sy = std::clamp((j + 0.5f) / factor - 0.5f, 0.0f, src.height() - 1.001f);
            int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            float fx = sx - x0, fy = sy - y0;
            auto mix = [](Rgba a, Rgba b, float t) {
                return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                            a.a + (b.a - a.a) * t};
            };
            Rgba top = mix(src.at(x0, y0), src.at(x0 + 1, y0), fx);
            Rgba bottom = mix(src.at(x0, y0 + 1), src.at(x0 + 1, y0 + 1), fx);
            int px = x + i, py = y + j;
            // Pixels that fall outside the target are dropped, so the picture may overhang an
            // edge.
            if (px >= 0 && py >= 0 && px < dst.width() && py < dst.height())
                dst.blend(px, py, mix(top, bottom, fy));
        }
}

} // namespace

eng::TextureImage paintShareCard(const ShareCardInfo& info) {
    Raster r(640, 440, hex(0x1f4f8f));
    r.fill(vgradient(0, 440, hex(0x2f6fbf), hex(0x163a6b)));
    Raster picture(256, 192);
    // An unknown picture name falls back to the default one, painted into the same raster.
    if (!paintTexture(info.picture, picture)) paintTexture("yourpic1", picture);
    // 256 x 192 becomes 486 x 364, covering rows 30 to 393. The caption at 357 lies within them
    // and so has to be drawn later.
    drawScaled(r, picture, 40, 30, 1.9f);
    TextStyle caption;
    caption.size = 30;
    caption.color = hex(0x3a4048);
    caption.bold = true;
    drawTextFit(r, info.caption, 277, 357, 420, caption);
    // Stars and coins along the right edge.
    for (int i = 0; i < 3; ++i) {
        // With 2 stars the upper two are gold and the third grey. Values below 0 or above 3 simply
        // give none or all three.
        bool on = i < info.stars;
        iconStar(r, 590, 80 + i * 64, 56, on ? hex(0xffd23a) : hex(0x5d6b7d),
                 on ? hex(0x9a6a06) : hex(0x3a4452));
    }
    iconCoin(r, 590, 290, 44);
    TextStyle coins;
    coins.size = 24;
    coins.color = hex(0xffe27a);
    coins.outlineWidth = 2;
    coins.outline = hex(0x3a2a00);
    drawTextFit(r, "+" + std::to_string(info.coins), 590, 336, 96, coins);
    TextStyle brand;
    brand.size = 22;
    brand.color = hex(0xffffff);
    drawText(r, "CURBSIDE", 277, 418, brand);
    return r.toImage();
}

} // namespace curbside::content
