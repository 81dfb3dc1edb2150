// Full-screen backgrounds, the logo, loading marks, help cards and the parked-car postcards.
// Backgrounds are 512 x 288 (16:9), help pages 512 x 320, hint banners 512 x 112, loading
// marks 128 x 128, postcards 256 x 192.
#include <cmath>
#include <string>

#include "game/content/noise.h"
#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

namespace {

constexpr float kTau = 6.2831853f;
const Rgba kWhite = hex(0xffffff);

/// A row of building silhouettes along BASE, heights between H0 and H1, with window dots.
void skyline(Raster& r, float base, float h0, float h1, Rgba body, Rgba windows, uint32_t seed,
             float windowChance) {
    // The same seed gives the same skyline. Each draw depends on the ones before it, so adding or
    // reordering a random call changes every later building.
    Rng rng(seed);
    for (float x = -10; x < r.width();) {
        float w = rng.range(26, 60), h = rng.range(h0, h1);
        r.fillRect(x, base - h, x + w, base, solid(body));
        if (rng.chance(0.3f)) r.fillRect(x + w * 0.3f, base - h - 10, x + w * 0.4f, base - h, solid(body));
        // Rows sit 11 pixels apart and stay clear of the roof and the base: a building 50 high on
        // base 232 gets rows at 190, 201, 212 and 223.
        for (float wy = base - h + 8; wy < base - 8; wy += 11)
            for (float wx = x + 5; wx < x + w - 6; wx += 9)
                if (rng.chance(windowChance)) r.fillRect(wx, wy, wx + 4, wy + 5, solid(windows));
        x += w + rng.range(0, 6);
    }
}

// Fills from a kerb strip six pixels above y0 down to the canvas bottom, with dashes of 34 pixels
// and gaps of 30 along the middle. Draw it after the skylines, whose feet the kerb covers.
void road(Raster& r, float y0) {
    float w = float(r.width()), h = float(r.height());
    r.fillRect(0, y0 - 6, w, y0, solid(hex(0xb9b7b1)));
    r.fillRect(0, y0, w, h, vgradient(y0, h, hex(0x4b4e54), hex(0x33353a)));
    for (float x = 10; x < w; x += 64)
        r.fillRect(x, (y0 + h) / 2 - 2, x + 34, (y0 + h) / 2 + 2, solid(hex(0xf2f2ea)));
}

// Painted back to front: sky, sun, pale far buildings, darker near ones, then the road.
Raster splashBg() {
    Raster r(512, 288);
    r.fill(vgradient(0, 220, hex(0x4aa8f0), hex(0xffe2a8)));
    // The outer stop has the same colour at alpha 0, so the glow fades out without a visible rim.
    r.fillCircle(400, 70, 70, rgradient(400, 70, 70, {1, 0.95f, 0.7f, 0.8f}, {1, 0.95f, 0.7f, 0}));
    r.fillCircle(400, 70, 28, solid(hex(0xfff6d0)));
    skyline(r, 232, 50, 130, hex(0x9ab9d6), hex(0xc9dbea), 5, 0.4f);
    skyline(r, 236, 30, 90, hex(0x50708f), hex(0xffe6a0), 6, 0.25f);
    road(r, 236);
    return r;
}

Raster loadingBg() {
    Raster r(512, 288);
    Paint sky = vgradient(0, 288, hex(0x173a6b), hex(0x0b1c36));
    r.fill([&sky](float x, float y) {
        Rgba c = sky(x, y);
        // x + y is constant along a diagonal, so 14 of every 40 steps form a slanted stripe,
        // lightened by 3 %.
        return std::fmod(x + y, 40.0f) < 14 ? mix(c, hex(0xffffff), 0.03f) : c;
    });
    skyline(r, 250, 40, 120, hex(0x0f2a4d), hex(0xffd27a), 8, 0.2f);
    road(r, 250);
    return r;
}

Raster logo() {
    Raster r(512, 192, withAlpha(hex(0xffd040), 0));
    // Parking sign tile on the left.
    r.fillRoundRect(14, 30, 142, 158, 26, solid({0, 0, 0, 0.3f}));
    r.fillRoundRect(10, 22, 138, 150, 26, solid(hex(0xffffff)));
    r.fillRoundRect(18, 30, 130, 142, 20, vgradient(30, 142, hex(0x3f9bff), hex(0x1553b0)));
    TextStyle p;
    p.size = 110;
    p.color = kWhite;
    p.shadowOffset = 4;
    drawText(r, "P", 74, 88, p);
    TextStyle ts;
    ts.size = 86;
    ts.outlineWidth = 7;
    ts.outline = hex(0x1a2f5a);
    ts.shadowOffset = 6;
    ts.shadow = {0, 0, 0, 0.35f};
    // The gradient's rows surround the title's centre at 80, because paint uses canvas
    // coordinates. The style holds only a pointer, so grad must outlive the draw call.
    Paint grad = vgradient(50, 120, hex(0xfff07a), hex(0xff9a1a));
    ts.paint = &grad;
    // Centred on 328 with a limit of 352, the letters stay between 152 and 504. The outline of 7
    // then reaches 145 at the left, just clear of the tile's shadow, which ends at 142.
    drawTextFit(r, "CURBSIDE", 328, 80, 352, ts);
    TextStyle sub;
    sub.size = 26;
    sub.color = kWhite;
    sub.outlineWidth = 3;
    sub.outline = hex(0x1a2f5a);
    drawText(r, "PARK IT RIGHT", 328, 150, sub);
    return r;
}

// Twelve dots on a circle of radius 46, clockwise from the top because y points down: dot 3 sits
// at the right, at (110, 64). When fading, alpha climbs from 0.15 to 1 and the radius from 6 to 9,
// so the strongest dot ends up next to the faintest.
Raster dotRing(bool fading, Rgba c) {
    Raster r(128, 128, withAlpha(c, 0));
    for (int i = 0; i < 12; ++i) {
        float a = -kTau / 4 + i * kTau / 12;
        float alpha = fading ? 0.15f + 0.85f * float(i) / 11 : 1;
        float rad = fading ? 6 + 3 * float(i) / 11 : 8;
        r.fillCircle(64 + std::cos(a) * 46, 64 + std::sin(a) * 46, rad, solid(withAlpha(c, alpha)));
    }
    return r;
}

Raster discBg(Rgba inner, Rgba outer, Rgba rim) {
    Raster r(128, 128, withAlpha(outer, 0));
    // The rim is a full disc four pixels larger than the one drawn over it, so only a ring of it
    // extends beyond the edge. The gradient is centred up and to the left of the disc, which puts
    // the highlight there.
    r.fillCircle(64, 64, 62, solid(rim));
    r.fillCircle(64, 64, 58, rgradient(54, 50, 70, inner, outer));
    return r;
}

Raster doneMark() {
    Raster r(128, 128, withAlpha(kWhite, 0));
    // The faint dark tick goes first, four pixels lower, so it reads as a shadow under the white
    // one.
    iconTick(r, 64, 68, 100, {0, 0, 0, 0.25f}, 16);
    iconTick(r, 64, 64, 100, kWhite, 16);
    return r;
}

// The centre and size describe the top face. The darker block under it is shifted down by four
// pixels, so the whole key needs s + 4 pixels of height. The label scales with the key: 44 gives a
// text size of 24.2.
void keyCap(Raster& r, float cx, float cy, float s, const std::string& label) {
    r.fillRoundRect(cx - s / 2, cy - s / 2 + 4, cx + s / 2, cy + s / 2 + 4, 10, solid(hex(0x8892a0)));
    r.fillRoundRect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, 10,
                    vgradient(cy - s / 2, cy + s / 2, hex(0xffffff), hex(0xd9e0e8)));
    TextStyle ts;
    ts.size = s * 0.55f;
    ts.color = hex(0x2a3a50);
    drawText(r, label, cx, cy, ts);
}

/// A tutorial page: title band, an illustration box on the left and the explanation.
Raster helpCardText(const std::string& title, const std::string& text, int page,
                    void (*art)(Raster&, float, float)) {
    Raster r(512, 320, withAlpha(hex(0xffffff), 0));
    panel(r, 6, 6, 506, 314, 30, hex(0xffffff), hex(0xe3ecf5), hex(0x1f4f8f));
    Tone t = toneBlue();
    glossyRect(r, 28, 20, 484, 78, 24, t);
    buttonText(r, title, 256, 46, 32, 400, withAlpha(t.dark, 0.9f));
    r.fillRoundRect(30, 96, 214, 272, 18, solid(hex(0xd2e2f2)));
    // (122, 184) is the centre of the illustration box above. The art functions place everything
    // relative to that point, so it must move together with the box.
    art(r, 122, 184);
    TextStyle ts;
    ts.size = 25;
    ts.color = hex(0x1f3550);
    // Count the lines first so the block sits in the middle of the text area.
    Raster probe(8, 8);
    // This pass is wanted only for its line count, so it draws far above a tiny scratch canvas.
    // Width, line pitch and style must match the real call below, or the count could differ.
    int n = wrappedText(probe, text, 0, -1000, 264, 34, ts);
    // Each extra line raises the start by half the pitch of 34: three lines start at 150 and are
    // spaced to 184 and 218, centred on the illustration.
    wrappedText(r, text, 360, 184 - (n - 1) * 17.0f, 264, 34, ts);
    // One dot per tutorial page, at x 212 to 300 in steps of 22. PAGE counts from 1, and the
    // matching dot is larger and blue.
    for (int i = 0; i < 5; ++i) {
        float cx = 256 - 2 * 22 + i * 22.0f;
        r.fillCircle(cx, 290, i + 1 == page ? 7 : 5, solid(i + 1 == page ? hex(0x2f8fe0) : hex(0xa9bccf)));
    }
    return r;
}

void artSteer(Raster& r, float cx, float cy) {
    iconWheel(r, cx, cy - 22, 110, hex(0x3a3d42), hex(0x5a5f66));
    // Left and right arrows. Each is one code point, so each draws as a single glyph on its key.
    keyCap(r, cx - 30, cy + 58, 44, "\u2190");
    keyCap(r, cx + 30, cy + 58, 44, "\u2192");
}

// The brake is on the left above the Down key and the gas on the right above the Up key, so each
// pedal lines up with its key. Both pedals end at cy + 20, and the keys begin at cy + 36.
void artPedals(Raster& r, float cx, float cy) {
    r.fillRoundRect(cx - 70, cy - 72, cx - 14, cy + 20, 10,
                    vgradient(cy - 72, cy + 20, hex(0xff8a7a), hex(0xb02a22)));
    r.fillRoundRect(cx + 10, cy - 80, cx + 60, cy + 20, 10,
                    vgradient(cy - 80, cy + 20, hex(0x8ef06a), hex(0x1f7a23)));
    buttonText(r, "BRAKE", cx - 42, cy - 26, 14, 52);
    buttonText(r, "GAS", cx + 35, cy - 30, 16, 46);
    keyCap(r, cx - 28, cy + 58, 44, "\u2193");
    keyCap(r, cx + 28, cy + 58, 44, "\u2191");
}

void artPark(Raster& r, float cx, float cy) {
    r.fillRoundRect(cx - 86, cy - 84, cx + 86, cy + 84, 14, solid(hex(0x4b4e54)));
    // The bay has lines on both sides and across the top only. Its open end is at the bottom, as
    // in the parking-bay textures, and the green fill goes down before the car so that the car
    // stays on top.
    float x0 = cx - 38, x1 = cx + 38, y0 = cy - 70, y1 = cy + 70;
    r.fillRect(x0, y0, x0 + 5, y1, solid(kWhite));
    r.fillRect(x1 - 5, y0, x1, y1, solid(kWhite));
    r.fillRect(x0, y0, x1, y0 + 5, solid(kWhite));
    r.fillRoundRect(x0 + 6, y0 + 6, x1 - 6, y1, 8, solid(withAlpha(hex(0x3cc23a), 0.45f)));
    iconCarTop(r, cx, cy + 4, 104, hex(0xe8453c));
    r.fillPolygon({{cx + 62, cy - 40}, {cx + 78, cy - 14}, {cx + 46, cy - 14}}, solid(hex(0xffcc2e)));
    // The shaft starts two pixels inside the arrow head, so no gap shows between them.
    r.fillRect(cx + 57, cy - 16, cx + 67, cy + 30, solid(hex(0xffcc2e)));
}

// The help cards show on the first-run level, whose countdown starts at 45 seconds: the card's
// clock reads what the player's countdown does.
void artTime(Raster& r, float cx, float cy) {
    iconClock(r, cx, cy - 10, 130, hex(0xffffff), hex(0xf59a23));
    buttonText(r, "0:45", cx, cy + 68, 30, 140, withAlpha(hex(0xa85a0c), 0.9f));
}

void artObstacles(Raster& r, float cx, float cy) {
    iconCone(r, cx - 40, cy - 10, 90);
    iconCone(r, cx + 40, cy - 10, 90);
    r.fillCircle(cx, cy + 58, 24, solid(hex(0xe8453c)));
    // The same limit is spelled out in the text of "help5", so the two must be changed together.
    buttonText(r, "3", cx, cy + 58, 30, 40, withAlpha(hex(0x9a1f1a), 0.9f));
}

/// A one-line hint banner with an icon disc on the left.
Raster banner(const std::string& text, const Tone& t, int icon) {
    Raster r(512, 112, withAlpha(t.base, 0));
    glossyRect(r, 4, 4, 508, 108, 44, t);
    glossyDisc(r, 58, 52, 38, {hex(0xffffff), hex(0xf0f4f8), shade(t.dark, 1.1f)});
    // 0 and 1 draw the same arrow with a different last flag, 2 an exclamation mark, and any other
    // value the clock.
    switch (icon) {
    case 0:
        iconArrow(r, 58, 52, 90, t.dark, false);
        break;
    case 1:
        iconArrow(r, 58, 52, 90, t.dark, true);
        break;
    case 2: {
        TextStyle ts;
        ts.size = 52;
        ts.color = t.dark;
        drawText(r, "!", 58, 52, ts);
        break;
    }
    default:
        iconClock(r, 58, 52, 66, hex(0xffffff), t.base);
        break;
    }
    buttonText(r, text, 292, 50, 34, 380, withAlpha(t.dark, 0.95f));
    return r;
}

/// The "your picture" postcard of level INDEX: a kerbside scene with a parked car.
Raster postcard(int index) {
    // INDEX counts from 1 and must not be lower, because the car colour is looked up with index -
    // 1. It also seeds the random numbers, so each card looks the same every time it is painted.
    Raster r(256, 192, withAlpha(kWhite, 0));
    r.fillRoundRect(3, 5, 253, 191, 10, solid({0, 0, 0, 0.3f}));
    r.fillRoundRect(0, 0, 250, 186, 10, solid(hex(0xfbfaf6)));
    // The scene has its own canvas, so houses that start left of it or run past its right edge are
    // cut at the photo's border instead of spilling onto the card.
    Raster photo(226, 146);
    // Of the ten registered cards, 4 and 8 get the evening sky.
    bool evening = index % 4 == 0;
    photo.fill(
        vgradient(0, 90, evening ? hex(0xf08a4b) : hex(0x6fb8f2), evening ? hex(0xffd8a0) : hex(0xd8ecfa)));
    const uint32_t walls[] = {0xe6dcc6, 0xc98b5e, 0xf1e6d3, 0x9fb4c4, 0xd9c3a5,
                              0xb9b2a6, 0xe8d2c2, 0xa0523a, 0xcfd8d0, 0xe0c890};
    Rng rng(uint64_t(index) * 31 + 7);
    for (float x = -8; x < 226;) {
        float w = rng.range(40, 70), h = rng.range(50, 85);
        // C++ % keeps the sign of the left side. For index 2 the first house, at x = -8, gives -6
        // and so takes wall 0. A house at x = 50 takes (6 + 7) % 10, wall 3.
        Rgba wall = hex(walls[(index + int(x)) % 10 < 0 ? 0 : (index * 3 + int(x) / 7) % 10]);
        photo.fillRect(x, 98 - h, x + w, 98, solid(wall));
        for (float wy = 98 - h + 8; wy < 88; wy += 14)
            for (float wx = x + 6; wx < x + w - 8; wx += 12)
                photo.fillRect(wx, wy, wx + 6, wy + 8,
                               solid(rng.chance(0.25f) ? hex(0xffd27a) : hex(0x5d7f99)));
        x += w + 2;
    }
    photo.fillRect(0, 98, 226, 106, solid(hex(0xc9c6bf)));
    photo.fillRect(0, 106, 226, 146, solid(hex(0x4b4e54)));
    // The bay's side lines leave 44 to 184 free, and the car below is placed at the midpoint, 114.
    photo.fillRect(40, 108, 44, 146, solid(hex(0xf2f2ea)));
    photo.fillRect(184, 108, 188, 146, solid(hex(0xf2f2ea)));
    const uint32_t cars[] = {0xe8453c, 0x2f8fe0, 0xf5c518, 0x3cc23a, 0x8e44ad,
                             0xf59a23, 0x1abc9c, 0x34495e, 0xecf0f1, 0xd35400};
    iconCarSide(photo, 114, 118, 132, hex(cars[(index - 1) % 10]));
    // At (12, 12) the photo leaves 12 pixels of card at the left, top and right, and 28 at the
    // bottom.
    r.draw(photo, 12, 12);
    // The bottom margin is left blank: the result screen writes the caption of the level played.
    return r;
}

Raster shareEarn() {
    Raster r(512, 256, withAlpha(hex(0xffffff), 0));
    panel(r, 6, 6, 506, 250, 32, hex(0xffffff), hex(0xe3ecf5), hex(0x1f4f8f));
    Tone t = toneOrange();
    glossyRect(r, 28, 18, 484, 74, 24, t);
    buttonText(r, "SHARE & EARN", 256, 44, 30, 400, withAlpha(t.dark, 0.9f));
    iconCoin(r, 120, 150, 90);
    TextStyle ts;
    ts.size = 56;
    ts.outlineWidth = 4;
    ts.outline = hex(0xa85a0c);
    // Built for canvas rows 120 to 180, around the amount drawn at 140. As with the logo, the
    // style only points at it, so it has to live until drawText returns.
    Paint grad = vgradient(120, 180, hex(0xfff07a), hex(0xffa820));
    ts.paint = &grad;
    // The amount is a fixed string baked into the pixels, so a different reward needs this text
    // edited.
    drawText(r, "+100", 300, 140, ts);
    TextStyle small;
    small.size = 20;
    small.color = hex(0x1f3550);
    drawText(r, "coins for sharing", 300, 198, small);
    return r;
}

} // namespace

// Only registers names, while the painting happens when a texture is first needed. A painter
// therefore runs after this function has returned and must hold its own copies of whatever it
// uses. Functions with parameters are wrapped in lambdas, because a painter takes no arguments.
void registerUiCards() {
    addTexture("splash_bg", splashBg);
    addTexture("logo_curbside", logo);
    addTexture("loading_bg", loadingBg);
    addTexture("wait_dot_ring", [] { return dotRing(true, hex(0xffffff)); });
    addTexture("wait_dot_bg", [] {
        return discBg({0.1f, 0.15f, 0.25f, 0.75f}, {0.03f, 0.05f, 0.1f, 0.75f}, {1, 1, 1, 0.25f});
    });
    addTexture("done_bg", [] { return discBg(hex(0x6fe05a), hex(0x27a13a), hex(0x1a6e25)); });
    addTexture("done_dots", [] { return dotRing(false, hex(0xffffff)); });
    addTexture("done_mark", doneMark);

    // The number passed to each of the five pages selects its highlighted dot, so it has to follow
    // the page order.
    addTexture("help1",
               [] { return helpCardText("STEER", "Steer with the wheel or the arrow keys.", 1, artSteer); });
    addTexture("help2", [] {
        return helpCardText("GAS & BRAKE", "Press the gas and brake pedals, or Up and Down.", 2, artPedals);
    });
    addTexture("help3", [] {
        return helpCardText("PARK", "Park inside the marked bay, facing the arrow.", 3, artPark);
    });
    addTexture("help4",
               [] { return helpCardText("WATCH THE TIME", "Park before the timer runs out!", 4, artTime); });
    addTexture("help5", [] {
        return helpCardText("AVOID OBSTACLES", "Don't hit anything: 3 hits and you fail.", 5, artObstacles);
    });
    // These four are banners rather than pages, and the last argument selects the icon in
    // banner().
    addTexture("help6", [] { return banner("Reverse into the spot!", toneBlue(), 0); });
    addTexture("help7", [] { return banner("Drive into the marked spot!", toneGreen(), 1); });
    addTexture("help8", [] { return banner("Careful! You hit an obstacle", toneRed(), 2); });
    addTexture("help9", [] { return banner("Hurry! 10 seconds left", toneOrange(), 3); });
    // A flat translucent colour, so a few texels are enough at any display size.
    addTexture("help_bg", [] { return Raster(8, 8, {0.02f, 0.03f, 0.06f, 0.65f}); });

    for (int i = 1; i <= 10; ++i)
        addTexture("yourpic" + std::to_string(i), [i] { return postcard(i); });
    addTexture("share_earn_panel", shareEarn);
}

} // namespace curbside::content
