// HUD, buttons, toggles, results and pause sprites. Button sprites are 256 x 96 px, round
// buttons and toggles 128 x 128 px, panels 512 px wide; the scene sizes its Images to match
// these proportions.
#include <cmath>
#include <string>

#include "game/content/textures.h"
#include "game/content/ui_kit.h"

namespace curbside::content {

// Declared outside the unnamed namespace on purpose of linkage: inside it, the name would refer to
// a function private to this source file.
void registerUiCards();

namespace {

// A separate copy, since the constant in ui_kit.cpp is in an unnamed namespace and cannot be
// reached from here.
constexpr float kTau = 6.2831853f;
const Rgba kWhite = hex(0xffffff);

// ICON is a plain function pointer, so it fits icons that take just a centre, size and colour;
// those with extra arguments, such as iconArrow, need their own builder. The disc is centred at 60
// rather than 64 to leave room for its shadow below.
Raster roundButton(const Tone& t, void (*icon)(Raster&, float, float, float, Rgba)) {
    Raster r(128, 128, withAlpha(t.base, 0));
    glossyDisc(r, 64, 60, 56, t);
    // The same icon in translucent black, 2 px lower, serves as its shadow and therefore has to be
    // drawn before the white one.
    icon(r, 64, 58 + 2, 100, {0, 0, 0, 0.25f});
    icon(r, 64, 58, 100, kWhite);
    return r;
}

Raster arrowButton(bool right) {
    Raster r(128, 128, withAlpha(toneOrange().base, 0));
    glossyDisc(r, 64, 60, 56, toneOrange());
    // The arrow is moved 4 px in the direction it points, in both the shadow and the white pass,
    // so the two stay aligned.
    iconArrow(r, 64 + (right ? 4 : -4), 60, 110, {0, 0, 0, 0.22f}, right);
    iconArrow(r, 64 + (right ? 4 : -4), 57, 110, kWhite, right);
    return r;
}

// KIND 0 draws a speaker and uses ON, ignoring LEVEL. Any other kind draws quality bars and uses
// LEVEL, ignoring ON.
Raster toggle(const Tone& t, int kind, bool on, int level) {
    Raster r(128, 128, withAlpha(t.base, 0));
    glossyDisc(r, 64, 60, 56, t);
    if (kind == 0) {
        iconSpeaker(r, 64, 61, 100, {0, 0, 0, 0.22f}, on);
        iconSpeaker(r, 64, 58, 100, kWhite, on);
    } else {
        iconBars(r, 64, 48, 80, kWhite, level);
        const char* words[] = {"", "LOW", "MID", "HIGH"};
        // LEVEL indexes the array directly, so it must be from 0 to 3. The word and the number of
        // lit bars come from the same value: 2 gives MID with two bars lit.
        buttonText(r, words[level], 64, 88, 22, 84, withAlpha(t.dark, 0.9f));
    }
    return r;
}

Raster hudPanel() {
    Raster r(256, 80, {0.05f, 0.08f, 0.12f, 0});
    // The shadow reaches 78 and the face stops at 74, so 4 px of it show below. The face is itself
    // translucent at 0.82 alpha, so whatever is behind the panel shows through a little.
    r.fillRoundRect(2, 4, 254, 78, 30, solid({0, 0, 0, 0.25f}));
    r.fillRoundRect(2, 2, 254, 74, 30,
                    vgradient(2, 74, {0.12f, 0.18f, 0.28f, 0.82f}, {0.05f, 0.08f, 0.13f, 0.82f}));
    r.strokeRoundRect(4, 4, 252, 72, 28, 3, solid({1, 1, 1, 0.25f}));
    r.fillRoundRect(12, 8, 244, 30, 14, solid({1, 1, 1, 0.07f}));
    return r;
}

Raster clock() {
    Raster r(64, 64, withAlpha(kWhite, 0));
    iconClock(r, 32, 32, 62, hex(0xffffff), hex(0x2f8fe0));
    return r;
}

Raster hits() {
    Raster r(64, 64, withAlpha(hex(0xe8453c), 0));
    // The dark burst is larger and 1 px lower than the bright one, which leaves an outline that is
    // slightly heavier at the bottom. The gradient's 6 to 58 is the inner burst's extent, 32 plus
    // and minus 26.
    auto burst = starPoints(32, 33, 30, 17, 9);
    r.fillPolygon(burst, solid(hex(0x9a1f1a)));
    auto inner = starPoints(32, 32, 26, 14, 9);
    r.fillPolygon(inner, vgradient(6, 58, hex(0xffb04a), hex(0xe8453c)));
    TextStyle ts;
    ts.size = 30;
    ts.color = kWhite;
    ts.outlineWidth = 2;
    ts.outline = hex(0x9a1f1a);
    drawText(r, "!", 32, 32, ts);
    return r;
}

Raster steeringWheel() {
    Raster r(256, 256, withAlpha(hex(0x303236), 0));
    r.fillCircle(128, 134, 120, solid({0, 0, 0, 0.25f}));
    // The rim covers radii 86 to 112. Several numbers below are worked out from this by hand, such
    // as the gradient's 16 to 240 (128 plus and minus 112), and must be changed along with it.
    float rad = 112, w = 26;
    r.strokeCircle(128, 128, rad - w / 2, w, vgradient(16, 240, hex(0x5b5f66), hex(0x1e2023)));
    // Grip bumps along the rim.
    for (int i = 0; i < 36; ++i) {
        // One bump every 10 degrees, on the middle of the rim at radius 99.
        float a = i * kTau / 36;
        r.fillCircle(128 + std::cos(a) * (rad - w / 2), 128 + std::sin(a) * (rad - w / 2), 3,
                     solid({1, 1, 1, 0.06f}));
    }
    r.strokeCircle(128, 128, rad - 5, 3, solid({1, 1, 1, 0.18f}));
    // Top marker so the turn angle reads.
    r.fillRoundRect(119, 16, 137, 42, 4, solid(hex(0xe8453c)));
    // Spokes: left, right and down.
    for (float a : {kTau * 0.5f, 0.0f, kTau * 0.25f}) {
        float ax = std::cos(a), ay = std::sin(a);
        r.line(128 + ax * 30, 128 + ay * 30, 128 + ax * (rad - w + 2), 128 + ay * (rad - w + 2), 24,
               vgradient(60, 200, hex(0x6a6e75), hex(0x34373c)));
    }
    r.fillCircle(128, 128, 44, vgradient(84, 172, hex(0x6a6e75), hex(0x2b2d31)));
    r.fillCircle(128, 128, 30, vgradient(98, 158, hex(0x9ea3aa), hex(0x50545a)));
    r.fillCircle(128, 128, 10, solid(hex(0x2f8fe0)));
    return r;
}

// The two pedals differ in size, tone and label but share the layout, which is measured from W and
// H. The gas pedal is tall, 128 x 224, and the brake square, 160 x 160.
Raster pedal(bool gas) {
    int w = gas ? 128 : 160, h = gas ? 224 : 160;
    Tone t = gas ? toneGreen() : toneRed();
    Raster r(w, h, withAlpha(hex(0x808080), 0));
    r.fillRoundRect(6, 10, w - 4.0f, h - 2.0f, 20, solid({0, 0, 0, 0.3f}));
    r.fillRoundRect(4, 4, w - 6.0f, h - 8.0f, 20, vgradient(4, h - 8.0f, hex(0xc7ccd2), hex(0x5d636b)));
    r.strokeRoundRect(6, 6, w - 8.0f, h - 10.0f, 18, 4, solid(shade(t.base, 0.9f)));
    // Ribs are 8 px high and 18 apart, and start before h - 24. That gives ten on the gas pedal
    // (24 to 186) and seven on the brake (24 to 132).
    for (float y = 24; y < h - 24.0f; y += 18)
        r.fillRoundRect(20, y, w - 22.0f, y + 8, 4, solid({0, 0, 0, 0.28f}));
    // This loop must step exactly like the one above, because it puts a light strip inside each
    // dark rib.
    for (float y = 24; y < h - 24.0f; y += 18)
        r.fillRoundRect(20, y + 1, w - 22.0f, y + 4, 2, solid({1, 1, 1, 0.25f}));
    // The label overlaps the lower ribs, so it is drawn after them, with a dark outline to keep it
    // readable.
    buttonText(r, gas ? "GAS" : "BRAKE", w / 2.0f, h - 34.0f, 24, w - 24.0f, withAlpha(t.dark, 0.95f));
    return r;
}

// The word is limited to 480 of the 512 px, leaving 16 px on each side for the outline and shadow
// to spill into.
Raster titleWord(const std::string& text, Rgba top, Rgba bottom, Rgba outline) {
    Raster r(512, 128, withAlpha(top, 0));
    TextStyle ts;
    ts.size = 84;
    ts.outlineWidth = 7;
    ts.outline = outline;
    ts.shadowOffset = 6;
    ts.shadow = {0, 0, 0, 0.35f};
    Paint grad = vgradient(26, 100, top, bottom);
    // The style holds only a pointer to the gradient, so GRAD must stay alive until drawTextFit
    // returns.
    ts.paint = &grad;
    drawTextFit(r, text, 256, 62, 480, ts);
    return r;
}

// Both states use the same centre and size, so swapping one sprite for the other changes colour
// without moving the star.
Raster star(bool on) {
    Raster r(128, 128, withAlpha(hex(0xffcc2e), 0));
    if (on)
        iconStar(r, 64, 64, 122, hex(0xffc21a), hex(0xb9740a));
    else
        iconStar(r, 64, 64, 122, hex(0x8d949b), hex(0x4f555b));
    return r;
}

Raster coin() {
    Raster r(64, 64, withAlpha(hex(0xffcc2e), 0));
    iconCoin(r, 32, 32, 62);
    return r;
}

// An empty title sets the band height to 0, which makes panel skip the band and text although a
// tone is still passed. With a title, the band runs from 21.2 to 99.2: the 6 px margin, a 7.2 px
// border and 8 px of space, then 78 px of band.
Raster bigPanel(int w, int h, const std::string& title, const Tone& titleTone) {
    Raster r(w, h, withAlpha(hex(0xf3f6fa), 0));
    panel(r, 6, 6, w - 6.0f, h - 6.0f, 36, hex(0xfdfdfd), hex(0xdfe7ef), hex(0x2a4b7c),
          title.empty() ? 0 : 78, &titleTone, title);
    return r;
}

Raster resultsPanel() {
    // A plain card: the result screen lays its own rows and labels over it.
    Raster r(512, 512, withAlpha(hex(0xf3f6fa), 0));
    // The title arguments are left at their defaults, a zero height and a null tone, so no band is
    // drawn.
    panel(r, 6, 6, 506, 506, 40, hex(0xfdfdfd), hex(0xdce6f0), hex(0x2a4b7c));
    return r;
}

Raster darkPanel() {
    Raster r(256, 256, {0.05f, 0.07f, 0.1f, 0});
    r.fillRoundRect(2, 2, 254, 254, 28,
                    vgradient(0, 256, {0.12f, 0.16f, 0.24f, 0.88f}, {0.04f, 0.06f, 0.1f, 0.88f}));
    // The line is inset 3 px further than the fill and its radius is 3 smaller, so the corners
    // stay concentric.
    r.strokeRoundRect(5, 5, 251, 251, 25, 3, solid({1, 1, 1, 0.2f}));
    return r;
}

Raster stageNumberBg() {
    Raster r(128, 128, withAlpha(toneBlue().base, 0));
    glossyRect(r, 6, 6, 122, 122, 26, toneBlue());
    return r;
}

Raster flat(int w, int h, Rgba c) {
    return Raster(w, h, c);
}

} // namespace

// Pairs each texture name with a function that takes no arguments and returns the painted Raster.
// Builders with parameters are wrapped in lambdas that fix their values. The names are the keys
// for these sprites, so renaming one here means renaming it wherever it is used.
void registerUiSprites() {
    registerUiCards();
    addTexture("hud_panel", hudPanel);
    addTexture("icon_clock", clock);
    addTexture("icon_hits", hits);
    addTexture("btn_pause", [] { return roundButton(toneBlue(), iconPause); });
    addTexture("ui_wheel", steeringWheel);
    addTexture("ui_pedal_gas", [] { return pedal(true); });
    addTexture("ui_pedal_brake", [] { return pedal(false); });

    addTexture("title_welldone",
               [] { return titleWord("WELL DONE!", hex(0xfff27a), hex(0x7bd43a), hex(0x1c5a1e)); });
    addTexture("title_timeisup",
               [] { return titleWord("TIME IS UP!", hex(0xffe066), hex(0xff7a1a), hex(0x7a2e06)); });
    addTexture("title_youcrashed",
               [] { return titleWord("YOU CRASHED!", hex(0xffb08a), hex(0xe8302a), hex(0x5a0f0c)); });
    addTexture("btn_nextlevel", [] { return textButton(256, 96, toneGreen(), "NEXT LEVEL"); });
    addTexture("btn_tryagain", [] { return textButton(256, 96, toneOrange(), "TRY AGAIN"); });
    addTexture("btn_home", [] { return roundButton(toneBlue(), iconHome); });
    addTexture("btn_replay", [] { return roundButton(toneGreen(), iconReplay); });
    addTexture("btn_share", [] { return roundButton(toneBlue(), iconShare); });
    addTexture("panel_results", resultsPanel);
    addTexture("star_on", [] { return star(true); });
    addTexture("star_off", [] { return star(false); });
    addTexture("coin", coin);

    addTexture("panel_pause", [] { return bigPanel(512, 512, "PAUSED", toneBlue()); });
    addTexture("btn_resume", [] { return textButton(256, 96, toneGreen(), "RESUME"); });
    addTexture("btn_restart", [] { return textButton(256, 96, toneOrange(), "RESTART"); });
    addTexture("btn_play", [] { return textButton(256, 96, toneGreen(), "PLAY"); });
    addTexture("btn_next_arrow", [] { return arrowButton(true); });
    addTexture("btn_prev_arrow", [] { return arrowButton(false); });
    addTexture("panel_stage", [] { return bigPanel(512, 384, "SELECT STAGE", toneOrange()); });
    addTexture("stage_num_bg", stageNumberBg);
    // Each sound and quality state comes in green and gray with identical geometry, so the two can
    // be exchanged in place. The last argument is unused for the speaker.
    addTexture("sound_on_green", [] { return toggle(toneGreen(), 0, true, 0); });
    addTexture("sound_on_gray", [] { return toggle(toneGray(), 0, true, 0); });
    addTexture("sound_off_green", [] { return toggle(toneGreen(), 0, false, 0); });
    addTexture("sound_off_gray", [] { return toggle(toneGray(), 0, false, 0); });
    addTexture("quality_high_green", [] { return toggle(toneGreen(), 1, true, 3); });
    addTexture("quality_high_gray", [] { return toggle(toneGray(), 1, true, 3); });
    addTexture("quality_mid_green", [] { return toggle(toneGreen(), 1, true, 2); });
    addTexture("quality_mid_gray", [] { return toggle(toneGray(), 1, true, 2); });
    addTexture("quality_low_green", [] { return toggle(toneGreen(), 1, true, 1); });
    addTexture("quality_low_gray", [] { return toggle(toneGray(), 1, true, 1); });

    // An empty string makes textButton skip the lettering, leaving a blank face.
    addTexture("btn_green", [] { return textButton(256, 96, toneGreen(), ""); });
    addTexture("btn_blue", [] { return textButton(256, 96, toneBlue(), ""); });
    addTexture("btn_red", [] { return textButton(256, 96, toneRed(), ""); });
    addTexture("panel_dark", darkPanel);
    // One pixel is enough for a uniform colour, since stretching it gives the same result as a
    // larger image.
    addTexture("white", [] { return flat(1, 1, {1, 1, 1, 1}); });
    addTexture("dim", [] { return flat(1, 1, {0, 0, 0, 0.6f}); });
}

} // namespace curbside::content
