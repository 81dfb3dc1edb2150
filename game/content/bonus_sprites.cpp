// The sprites of the daily-bonus card: the menu's gift button, the card, the day tiles in their
// four states (future, ready to claim, waiting, claimed), the claim button and the four reward
// tasks open and done. Tiles are 160 x 196 px, task buttons 256 x 96 px, the card 768 x 488 px.
#include <string>
#include <vector>

#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

namespace {

// Paints each sprite by code into a Raster, in pixels with y growing downward, and hands the
// painters to addTexture under fixed names. Later strokes cover earlier ones, so the order of
// calls inside a painter is its layering. The tile and task painters each serve several names,
// told apart by a state or a table row, while registerBonusSprites is the one entry point. The
// painters keep nothing between calls.
const Rgba kWhite = hex(0xffffff);

// Every measure scales with s, h being half of it. At s = 70 the body is 56 px wide and the lid
// 64.4 px, and the lid reaches 2.8 px down over the body so no gap shows. The ribbon comes after
// both, so it crosses them.
void iconGift(Raster& r, float cx, float cy, float s, Rgba box, Rgba ribbon) {
    float h = s * 0.5f;
    r.fillRoundRect(cx - h * 0.8f, cy - h * 0.2f, cx + h * 0.8f, cy + h * 0.85f, s * 0.05f, solid(box));
    r.fillRoundRect(cx - h * 0.92f, cy - h * 0.48f, cx + h * 0.92f, cy - h * 0.12f, s * 0.05f, solid(box));
    r.fillRect(cx - s * 0.06f, cy - h * 0.48f, cx + s * 0.06f, cy + h * 0.85f, solid(ribbon));
    r.strokeCircle(cx - s * 0.13f, cy - h * 0.62f, s * 0.11f, s * 0.05f, solid(ribbon));
    r.strokeCircle(cx + s * 0.13f, cy - h * 0.62f, s * 0.11f, s * 0.05f, solid(ribbon));
}

Raster giftButton() {
    Raster r(128, 128, withAlpha(toneRed().base, 0));
    glossyDisc(r, 64, 60, 56, toneRed());
    // The shadow: the same gift in 20% black, 3 px lower. It must be drawn first, so that the
    // coloured gift leaves only its lower edges showing.
    iconGift(r, 64, 66, 70, {0, 0, 0, 0.2f}, {0, 0, 0, 0.2f});
    iconGift(r, 64, 63, 70, kWhite, hex(0xffd34d));
    return r;
}

Raster bonusCard() {
    Raster r(768, 488, withAlpha(hex(0xf3f6fa), 0));
    Tone t = toneOrange();
    panel(r, 6, 6, 762, 482, 34, hex(0xfdfdfd), hex(0xdde6ef), hex(0x2a4b7c), 70, &t, "DAILY BONUS");
    // The lower band holds the reward tasks.
    r.fillRect(40, 330, 728, 333, solid(withAlpha(hex(0x2a4b7c), 0.2f)));
    return r;
}

enum class TileState { Future, Ready, Waiting, Claimed };

Raster dayTile(TileState s) {
    Raster r(160, 196, withAlpha(hex(0x2a4b7c), 0));
    // These are the Future colours. Each if below replaces all three, since the commas make one
    // statement; a new state without its own if would keep this blue.
    Rgba top = hex(0x3d6db3), bottom = hex(0x1f3f72), edge = hex(0x14294d);
    if (s == TileState::Ready) top = hex(0xffd64a), bottom = hex(0xf08a12), edge = hex(0x9c4a06);
    if (s == TileState::Waiting) top = hex(0x9aa6b4), bottom = hex(0x66717e), edge = hex(0x3d4650);
    if (s == TileState::Claimed) top = hex(0x6fd66a), bottom = hex(0x2f9a3c), edge = hex(0x1d6226);
    // The glow fills the whole raster. The body painted over it leaves a rim of 8 px at the sides
    // and bottom and 6 px at the top.
    if (s == TileState::Ready) r.fillRoundRect(0, 0, 160, 196, 26, solid(hex(0xfff3a0, 0.55f)));
    r.softShadow(8, 10, 152, 190, 20, 5, {0, 0, 0, 0.3f});
    r.fillRoundRect(8, 6, 152, 188, 20, vgradient(6, 188, top, bottom));
    r.strokeRoundRect(9, 7, 151, 187, 19, 4, solid(edge));
    r.fillRoundRect(14, 12, 146, 70, 14, solid(withAlpha(kWhite, 0.14f)));
    switch (s) {
    case TileState::Future:
        iconCoin(r, 80, 100, 62);
        break;
    case TileState::Ready:
        iconCoin(r, 66, 106, 52);
        iconCoin(r, 94, 94, 58);
        break;
    case TileState::Waiting:
        iconClock(r, 80, 100, 60, hex(0xf4f6f8), hex(0x3d4650));
        break;
    case TileState::Claimed:
        iconTick(r, 80, 100, 66, kWhite, 12);
        break;
    }
    return r;
}

// The plate's red is fixed; c colours only the play mark.
void iconSubscribe(Raster& r, float cx, float cy, float s, Rgba c) {
    r.fillRoundRect(cx - s * 0.42f, cy - s * 0.3f, cx + s * 0.42f, cy + s * 0.3f, s * 0.12f,
                    solid(hex(0xe62117)));
    iconPlay(r, cx + s * 0.03f, cy, s * 0.42f, c);
}

// The shaft runs 0.1 s into the arrow head so the two join, and the tray starts 0.04 s below the
// tip: about 2 px at s = 58.
void iconDownload(Raster& r, float cx, float cy, float s, Rgba c) {
    r.line(cx, cy - s * 0.36f, cx, cy + s * 0.12f, s * 0.12f, solid(c));
    r.fillPolygon({{cx - s * 0.24f, cy + s * 0.02f}, {cx + s * 0.24f, cy + s * 0.02f}, {cx, cy + s * 0.28f}},
                  solid(c));
    r.fillRect(cx - s * 0.34f, cy + s * 0.32f, cx + s * 0.34f, cy + s * 0.4f, solid(c));
}

void iconLike(Raster& r, float cx, float cy, float s, Rgba c) {
    iconStar(r, cx, cy, s * 0.9f, c, withAlpha(c, 0));
}

// Draws in whatever colour it is given; the white comes from taskButton.
void iconShareWhite(Raster& r, float cx, float cy, float s, Rgba c) {
    iconShare(r, cx, cy, s, c);
}

using Icon = void (*)(Raster&, float, float, float, Rgba);

Raster taskButton(const std::string& word, Icon icon, const Tone& tone, bool done) {
    // The button is made without a word because the label goes in the upper row, right of the
    // icon, leaving the lower row for the reward or the tick. A done button ignores its task's
    // tone.
    Raster r = textButton(256, 96, done ? toneGray() : tone, "");
    icon(r, 48, 46, 58, kWhite);
    if (done) {
        buttonText(r, word, 156, 30, 24, 150);
        iconTick(r, 120, 66, 26, hex(0x7dff7a), 5);
        buttonText(r, "DONE", 170, 66, 26, 90);
    } else {
        buttonText(r, word, 156, 30, 24, 150);
        iconCoin(r, 110, 66, 26);
        // The amount is painted into the image and not read from any game value.
        buttonText(r, "+2500", 172, 66, 28, 110);
    }
    return r;
}

} // namespace

void registerBonusSprites() {
    addTexture("btn_gift", giftButton);
    addTexture("panel_bonus", bonusCard);
    // The names differ from the states: "daily_active" is the tile ready to claim and
    // "daily_empty" the waiting one with the clock.
    addTexture("daily_tile", [] { return dayTile(TileState::Future); });
    addTexture("daily_active", [] { return dayTile(TileState::Ready); });
    addTexture("daily_empty", [] { return dayTile(TileState::Waiting); });
    addTexture("daily_done", [] { return dayTile(TileState::Claimed); });
    addTexture("btn_claim", [] { return textButton(256, 96, toneGreen(), "CLAIM"); });
    struct Task {
        const char* name;
        const char* word;
        Icon icon;
        Tone tone;
    };
    const Task tasks[] = {
        {"share", "SHARE", iconShareWhite, toneBlue()},
        {"subscribe", "SUBSCRIBE", iconSubscribe, toneRed()},
        {"like", "LIKE", iconLike, toneOrange()},
        {"download", "GET GAME", iconDownload, toneGreen()},
    };
    for (const Task& t : tasks) {
        // Captured by copy, so the painter does not depend on the local table, which ends with
        // this function. The copied word pointer stays valid because it points to a string
        // literal.
        addTexture(std::string("task_") + t.name, [t] { return taskButton(t.word, t.icon, t.tone, false); });
        addTexture(std::string("task_") + t.name + "_done",
                   [t] { return taskButton(t.word, t.icon, t.tone, true); });
    }
}

} // namespace curbside::content
