/*
 * Paints the controls, panels and icons of the UI into a Raster supplied by the caller, except
 * textButton, which creates and returns its own. Shapes are built back to front: shadow, dark
 * edge, lighter face, then highlight, so the order of the calls is what makes them look raised.
 * Larger pieces reuse smaller ones: panel draws its title band with glossyRect and its lettering
 * with buttonText, and both text helpers end in drawTextFit. Proportions come mostly from the size
 * argument, with pixel minimums that keep thin details visible on small controls. No state is kept
 * between calls; y grows downward throughout.
 */
#include "game/content/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace curbside::content {

namespace {
constexpr float kTau = 6.2831853f;
}

// The values are positional, in the order of Tone's fields: light, base, dark. Reordering the
// struct would silently swap face and edge colours in all six tones.
Tone toneGreen() {
    return {hex(0x8ef06a), hex(0x3cc23a), hex(0x1f7a23)};
}
Tone toneBlue() {
    return {hex(0x7cc8ff), hex(0x2f8fe0), hex(0x1a4f96)};
}
Tone toneRed() {
    return {hex(0xff8a7a), hex(0xe8453c), hex(0x9a1f1a)};
}
Tone toneOrange() {
    return {hex(0xffd070), hex(0xf59a23), hex(0xa85a0c)};
}
Tone toneGray() {
    return {hex(0xd6dadf), hex(0x98a0a8), hex(0x5a6169)};
}
Tone toneYellow() {
    return {hex(0xfff29a), hex(0xffcc2e), hex(0xb07f06)};
}

// The control is squeezed upward inside its box: the dark edge stops SH above y1 to leave room for
// the shadow, and the face stops a further LIP above that, so the dark strip left below reads as
// thickness.
void glossyRect(Raster& r, float x0, float y0, float x1, float y1, float radius, const Tone& t) {
    float h = y1 - y0;
    // The minimums take over on low controls: LIP stays at 3 below a height of 37.5, SH at 2 below
    // 40. For a height of 92 they are 7.36 and 4.6, so with y0 = 2 the edge ends at 89.4 and the
    // face at about 82.
    float lip = std::max(3.0f, h * 0.08f);
    float sh = std::max(2.0f, h * 0.05f);
    // Soft shadow under the control.
    r.softShadow(x0 + 2, y0 + sh * 1.5f, x1 - 2, y1 - sh * 0.3f, radius, sh * 1.6f, {0, 0, 0, 0.25f});
    float fy1 = y1 - sh;
    r.fillRoundRect(x0, y0, x1, fy1, radius, solid(t.dark));
    // The radius shrinks by the same 2 px as the inset, which keeps the face's corners concentric
    // with the dark edge.
    r.fillRoundRect(x0 + 2, y0 + 2, x1 - 2, fy1 - lip, radius - 2, vgradient(y0, fy1 - lip, t.light, t.base));
    // The highlight ends halfway down from y0 to the bottom of the face, not of the whole control.
    // Its sides move in by part of the radius so that it stays clear of the rounded corners.
    float gy1 = y0 + (fy1 - lip - y0) * 0.5f;
    r.fillRoundRect(x0 + radius * 0.35f + 4, y0 + 5, x1 - radius * 0.35f - 4, gy1, std::max(2.0f, radius - 6),
                    vgradient(y0 + 5, gy1, {1, 1, 1, 0.45f}, {1, 1, 1, 0.08f}));
}

// The shadow reaches below cy + rad, so the caller must leave room for it. With cy = 60 and rad =
// 56 the disc ends at 116 and the shadow at about 120.5.
void glossyDisc(Raster& r, float cx, float cy, float rad, const Tone& t) {
    float sh = std::max(2.0f, rad * 0.08f);
    r.fillCircle(cx + 1, cy + sh, rad, solid({0, 0, 0, 0.25f}));
    r.fillCircle(cx, cy, rad, solid(t.dark));
    float inner = rad - std::max(2.0f, rad * 0.07f);
    // Raising the face makes the dark edge thin above and thick below. At rad = 56 the face radius
    // is 52.08 and the lift 3.36, leaving about 0.6 px of edge at the top and 7.3 px at the
    // bottom.
    float lift = rad * 0.06f;
    r.fillCircle(cx, cy - lift, inner, vgradient(cy - inner, cy + inner, t.light, t.base));
    r.fillSdf(
        cx - inner, cy - inner, cx + inner, cy,
        [=](float x, float y) {
            // E is zero on the ellipse, negative inside and positive outside, but it is a ratio
            // rather than a length. Multiplying by inner * 0.4 turns it into a rough pixel
            // distance, which is what the fill expects; it is not exact around the ellipse.
            float e = std::hypot((x - cx) / (inner * 0.78f), (y - (cy - inner * 0.42f)) / (inner * 0.5f)) - 1;
            return e * inner * 0.4f;
        },
        vgradient(cy - inner, cy, {1, 1, 1, 0.5f}, {1, 1, 1, 0.06f}));
}

// The bottom 8 px of the box belong to the shadow, so the visible panel ends at y1 - 8. The body
// is inset by the border width B on every side.
void panel(Raster& r, float x0, float y0, float x1, float y1, float radius, Rgba top, Rgba bottom,
           Rgba border, float titleH, const Tone* titleTone, const std::string& title) {
    r.softShadow(x0 + 2, y0 + 8, x1 - 2, y1 - 2, radius, 10, {0, 0, 0, 0.3f});
    r.fillRoundRect(x0, y0, x1, y1 - 8, radius, solid(border));
    float b = std::max(4.0f, radius * 0.2f);
    r.fillRoundRect(x0 + b, y0 + b, x1 - b, y1 - 8 - b, radius - b, vgradient(y0, y1, top, bottom));
    // Both a positive height and a tone are needed; otherwise the title is not drawn, even when
    // TITLE has text.
    if (titleH > 0 && titleTone) {
        glossyRect(r, x0 + b + 10, y0 + b + 8, x1 - b - 10, y0 + b + 8 + titleH, std::min(radius, titleH / 2),
                   *titleTone);
        // The text centre sits at 0.44 of the band, above its middle, because glossyRect's face
        // ends short of the band's bottom. The width limit leaves 20 px on each side inside the
        // band, whose own margins take 10 px per side.
        buttonText(r, title, (x0 + x1) / 2, y0 + b + 8 + titleH * 0.44f, titleH * 0.5f,
                   (x1 - x0) - 2 * b - 60);
    }
}

void buttonText(Raster& r, const std::string& text, float cx, float cy, float size, float maxW,
                Rgba outline) {
    TextStyle ts;
    ts.size = size;
    ts.color = hex(0xffffff);
    ts.outlineWidth = std::max(1.5f, size * 0.08f);
    ts.outline = outline;
    ts.shadowOffset = std::max(1.0f, size * 0.06f);
    ts.shadow = {0, 0, 0, 0.3f};
    drawTextFit(r, text, cx, cy, maxW, ts);
}

// Breaks lines greedily: all lines are gathered first and then drawn, the last one centred at y +
// (count - 1) * lineH. Empty or blank text draws nothing and returns 0. Height is not limited, so
// the caller has to use the returned count to see how much room was taken.
int wrappedText(Raster& r, const std::string& text, float x, float y, float maxW, float lineH,
                const TextStyle& st, Align align) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string word, line;
    // Extraction splits on any whitespace, so line breaks and repeated spaces in TEXT are not
    // preserved.
    while (in >> word) {
        std::string trial = line.empty() ? word : line + " " + word;
        // The check for an empty line lets a word wider than maxW stand alone instead of pushing
        // an empty line before it. Such a line is left to drawTextFit, which receives the same
        // limit.
        if (!line.empty() && textWidth(trial, st.size, st.bold) > maxW) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
    }
    // The loop pushes a line only when the next word overflows it, so the last line is still
    // pending here.
    if (!line.empty()) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i)
        drawTextFit(r, lines[i], x, y + float(i) * lineH, maxW, st, align);
    return int(lines.size());
}

Raster textButton(int w, int h, const Tone& t, const std::string& text) {
    // The background is fully transparent but carries the tone's base colour, so the clear pixels
    // around the button have its hue rather than black.
    Raster r(w, h, withAlpha(t.base, 0));
    glossyRect(r, 2, 2, float(w) - 2, float(h) - 2, float(h) * 0.42f, t);
    // For a height of 96 the text centre is 42.2, close to the middle of the face, which runs from
    // 4 to about 82. Centring on the full height would make the label look too low.
    if (!text.empty()) buttonText(r, text, w / 2.0f, h * 0.44f, h * 0.4f, w * 0.84f, withAlpha(t.dark, 0.9f));
    return r;
}

// GAP is the distance from the centre to each bar, so the space between the bars is twice that. At
// s = 100 the bars cover -28 to -12 and 12 to 28 around cx. The signature matches the icon pointer
// taken by roundButton in ui_sprites.cpp.
void iconPause(Raster& r, float cx, float cy, float s, Rgba c) {
    float bw = s * 0.16f, bh = s * 0.55f, gap = s * 0.12f;
    r.fillRoundRect(cx - gap - bw, cy - bh / 2, cx - gap, cy + bh / 2, bw * 0.3f, solid(c));
    r.fillRoundRect(cx + gap, cy - bh / 2, cx + gap + bw, cy + bh / 2, bw * 0.3f, solid(c));
}

void iconPlay(Raster& r, float cx, float cy, float s, Rgba c) {
    float h = s * 0.32f;
    std::vector<P2> tri{{cx - h * 0.8f, cy - h}, {cx + h * 1.1f, cy}, {cx - h * 0.8f, cy + h}};
    // Subtracting s * 0.03 from the distance grows the triangle and rounds its corners. The box
    // has to include that growth: at s = 100 the tip reaches 35.2 + 3 = 38.2 px right of cx, and
    // the box ends at 38.4.
    r.fillSdf(
        cx - h, cy - h - 4, cx + h * 1.2f, cy + h + 4,
        [tri, s](float x, float y) { return sdPolygon(x, y, tri) - s * 0.03f; }, solid(c));
}

void iconHome(Raster& r, float cx, float cy, float s, Rgba c) {
    float w = s * 0.5f;
    r.fillPolygon({{cx, cy - s * 0.36f}, {cx + w * 0.72f, cy - s * 0.02f}, {cx - w * 0.72f, cy - s * 0.02f}},
                  solid(c));
    // The walls start s * 0.02 above the roof's base line, and this overlap prevents a seam
    // between the two shapes.
    r.fillRect(cx - w * 0.5f, cy - s * 0.04f, cx + w * 0.5f, cy + s * 0.3f, solid(c));
    r.fillRect(cx + w * 0.22f, cy - s * 0.32f, cx + w * 0.38f, cy - s * 0.12f, solid(c));
    // The door is translucent black over the walls, so it must come after them and appears as a
    // darker shade of the icon's colour.
    r.fillRoundRect(cx - w * 0.14f, cy + s * 0.08f, cx + w * 0.14f, cy + s * 0.3f, 2,
                    solid({0, 0, 0, 0.35f}));
}

void iconReplay(Raster& r, float cx, float cy, float s, Rgba c) {
    float rad = s * 0.26f, wdt = s * 0.1f;
    r.fillSdf(
        cx - rad - wdt, cy - rad - wdt, cx + rad + wdt, cy + rad + wdt,
        [=](float x, float y) {
            // With y downward, negative angles lie above the centre: -3.0 is just above the left
            // end and -1.9 just left of the top. The gap between them is 1.1 radians, about 63
            // degrees.
            float ang = std::atan2(y - cy, x - cx);
            float ring = std::fabs(std::hypot(x - cx, y - cy) - rad) - wdt / 2;
            // Leave a gap at the upper left where the arrow head sits.
            if (ang < -1.9f && ang > -3.0f) return 1e9f;
            return ring;
        },
        solid(c));
    // Arrow head at the gap's lower end, pointing on round the circle into the gap.
    float a = -3.0f;
    P2 p{cx + rad * std::cos(a), cy + rad * std::sin(a)};
    // T is the tangent in the direction of increasing angle and N points outward from the centre.
    // At -3.0 the tangent points almost straight up, so the tip enters the gap while the base
    // straddles the ring. Moving the gap means changing this angle too.
    P2 t{-std::sin(a), std::cos(a)}, n{std::cos(a), std::sin(a)};
    float hs = s * 0.16f;
    r.fillPolygon({{p.x + t.x * hs, p.y + t.y * hs},
                   {p.x + n.x * hs * 0.9f, p.y + n.y * hs * 0.9f},
                   {p.x - n.x * hs * 0.9f, p.y - n.y * hs * 0.9f}},
                  solid(c));
}

void iconShare(Raster& r, float cx, float cy, float s, Rgba c) {
    P2 a{cx + s * 0.2f, cy - s * 0.22f}, b{cx - s * 0.22f, cy}, d{cx + s * 0.2f, cy + s * 0.22f};
    r.line(a.x, a.y, b.x, b.y, s * 0.07f, solid(c));
    r.line(d.x, d.y, b.x, b.y, s * 0.07f, solid(c));
    // The dots come after the lines so that they cover the line ends.
    for (P2 p : {a, b, d})
        r.fillCircle(p.x, p.y, s * 0.1f, solid(c));
}

void iconArrow(Raster& r, float cx, float cy, float s, Rgba c, bool right) {
    // D mirrors the x offsets only, so both directions share one shape. The tip lies farther from
    // cx than the two ends do, 0.18 against 0.12 of s.
    float d = right ? 1.0f : -1.0f;
    std::vector<P2> pts{
        {cx - d * s * 0.12f, cy - s * 0.26f}, {cx + d * s * 0.18f, cy}, {cx - d * s * 0.12f, cy + s * 0.26f}};
    r.polyline(pts, s * 0.13f, solid(c));
}

void iconSpeaker(Raster& r, float cx, float cy, float s, Rgba c, bool on) {
    float x0 = cx - s * 0.3f;
    r.fillRoundRect(x0, cy - s * 0.1f, x0 + s * 0.14f, cy + s * 0.1f, 2, solid(c));
    r.fillPolygon({{x0 + s * 0.1f, cy - s * 0.1f},
                   {x0 + s * 0.3f, cy - s * 0.26f},
                   {x0 + s * 0.3f, cy + s * 0.26f},
                   {x0 + s * 0.1f, cy + s * 0.1f}},
                  solid(c));
    // OX is the common centre of the sound waves, just right of the cone, and the cross is placed
    // from it as well, so both states occupy about the same area.
    float ox = x0 + s * 0.34f;
    if (on) {
        for (int i = 0; i < 2; ++i) {
            float rad = s * (0.12f + 0.12f * i);
            r.fillSdf(
                ox, cy - rad - 4, ox + rad + 4, cy + rad + 4,
                [=](float x, float y) {
                    if (x < ox) return 1e9f;
                    float ang = std::atan2(y - cy, x - ox);
                    // Returning a huge distance marks the point as outside. This keeps only the
                    // part of each ring within 0.9 radians, about 52 degrees, of straight right.
                    if (std::fabs(ang) > 0.9f) return 1e9f;
                    return std::fabs(std::hypot(x - ox, y - cy) - rad) - s * 0.035f;
                },
                solid(c));
        }
    } else {
        float xc = ox + s * 0.16f, k = s * 0.1f;
        r.line(xc - k, cy - k, xc + k, cy + k, s * 0.07f, solid(c));
        r.line(xc - k, cy + k, xc + k, cy - k, s * 0.07f, solid(c));
    }
}

// LEVEL is how many bars, from the left, get the full colour; the others are drawn at 0.3 alpha.
// Zero or less fades all three, and 3 or more fills them all.
void iconBars(Raster& r, float cx, float cy, float s, Rgba c, int level) {
    float bw = s * 0.14f, gap = s * 0.06f, base = cy + s * 0.22f;
    for (int i = 0; i < 3; ++i) {
        float h = s * (0.16f + 0.14f * i);
        // Three bars and two gaps are centred on cx. At s = 80 the total is 3 * 11.2 + 2 * 4.8 =
        // 43.2, so the first bar starts 21.6 left of the centre.
        float x = cx - 1.5f * bw - gap + i * (bw + gap);
        Rgba col = i < level ? c : withAlpha(c, 0.3f);
        r.fillRoundRect(x, base - h, x + bw, base, bw * 0.25f, solid(col));
    }
}

// WIDTH is in pixels and does not scale with S, so callers must choose it to suit the size.
void iconTick(Raster& r, float cx, float cy, float s, Rgba c, float width) {
    r.polyline(
        {{cx - s * 0.28f, cy + s * 0.02f}, {cx - s * 0.08f, cy + s * 0.22f}, {cx + s * 0.3f, cy - s * 0.22f}},
        width, solid(c));
}

void iconClock(Raster& r, float cx, float cy, float s, Rgba face, Rgba ring) {
    float rad = s * 0.42f;
    r.fillCircle(cx, cy + s * 0.03f, rad, solid({0, 0, 0, 0.3f}));
    r.fillCircle(cx, cy, rad, solid(ring));
    r.fillCircle(cx, cy, rad * 0.8f, solid(face));
    for (int i = 0; i < 12; ++i) {
        float a = i * kTau / 12;
        // Every third mark starts closer to the centre, making the quarter marks twice as long:
        // 0.16 of the radius against 0.08. All end at 0.74, inside the face's 0.8.
        float r0 = rad * (i % 3 == 0 ? 0.58f : 0.66f), r1 = rad * 0.74f;
        r.line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1, cy + std::sin(a) * r1,
               std::max(1.0f, s * 0.025f), solid(shade(ring, 0.7f)));
    }
    r.line(cx, cy, cx, cy - rad * 0.55f, s * 0.06f, solid(hex(0x333333)));
    r.line(cx, cy, cx + rad * 0.4f, cy + rad * 0.12f, s * 0.06f, solid(hex(0x333333)));
    r.fillCircle(cx, cy, s * 0.05f, solid(hex(0xe8453c)));
}

void iconStar(Raster& r, float cx, float cy, float s, Rgba fill, Rgba edge) {
    auto outer = starPoints(cx, cy + s * 0.03f, s * 0.48f, s * 0.22f, 5);
    r.fillSdf(
        cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2,
        [outer, s](float x, float y) { return sdPolygon(x, y, outer) - s * 0.02f; }, solid(edge));
    // The smaller star over the first leaves a border showing. At the tips it is (0.48 + 0.02) -
    // (0.38 + 0.015) = 0.105 of s wide, counting the rounding.
    auto inner = starPoints(cx, cy + s * 0.03f, s * 0.38f, s * 0.175f, 5);
    r.fillSdf(
        cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2,
        [inner, s](float x, float y) { return sdPolygon(x, y, inner) - s * 0.015f; },
        vgradient(cy - s * 0.4f, cy + s * 0.4f, mix(fill, hex(0xffffff), 0.35f), fill));
    auto shine = starPoints(cx - s * 0.04f, cy - s * 0.02f, s * 0.18f, s * 0.08f, 5);
    r.fillPolygon(shine, solid({1, 1, 1, 0.35f}));
}

void iconCoin(Raster& r, float cx, float cy, float s) {
    float rad = s * 0.46f;
    // The lowest disc shows only as a thin crescent under the rim, giving the coin thickness. The
    // remaining layers go from rim to face, ring, star and shine, each over the one before.
    r.fillCircle(cx, cy + s * 0.03f, rad, solid(hex(0xa8700a)));
    r.fillCircle(cx, cy, rad, solid(hex(0xd99a12)));
    r.fillCircle(cx, cy, rad * 0.8f, vgradient(cy - rad, cy + rad, hex(0xffe37a), hex(0xf2b01e)));
    r.strokeCircle(cx, cy, rad * 0.66f, std::max(1.0f, s * 0.04f), solid(hex(0xd99a12)));
    auto star = starPoints(cx, cy + s * 0.02f, rad * 0.45f, rad * 0.2f, 5);
    r.fillPolygon(star, solid(hex(0xd98b0a)));
    r.fillSdf(
        cx - rad, cy - rad, cx + rad, cy,
        [=](float x, float y) {
            // This is the same approximate ellipse distance as in glossyDisc, multiplied out: zero
            // where the scaled length is 1. The shine is centred up and to the left of the coin's
            // middle.
            return std::hypot((x - cx + rad * 0.2f) / (rad * 0.5f), (y - cy + rad * 0.45f) / (rad * 0.22f)) *
                       rad * 0.2f -
                   rad * 0.2f;
        },
        solid({1, 1, 1, 0.45f}));
}

void iconCone(Raster& r, float cx, float cy, float s) {
    float top = cy - s * 0.42f, bot = cy + s * 0.32f;
    r.fillRoundRect(cx - s * 0.4f, bot, cx + s * 0.4f, bot + s * 0.1f, 3, solid(hex(0xc94f12)));
    r.fillPolygon({{cx - s * 0.06f, top}, {cx + s * 0.06f, top}, {cx + s * 0.3f, bot}, {cx - s * 0.3f, bot}},
                  vgradient(top, bot, hex(0xff9a3c), hex(0xf0641a)));
    float y0 = cy - s * 0.12f, y1 = cy + s * 0.02f;
    float k0 = (y0 - top) / (bot - top), k1 = (y1 - top) / (bot - top);
    // Half the cone's width at fraction K of its height, from 0.06 of s at the top to 0.3 at the
    // bottom. It must agree with the cone polygon above or the stripe will not meet its sides. At
    // s = 100 the stripe's half width goes from about 15.7 to 20.3.
    auto half = [&](float k) { return s * 0.06f + (s * 0.24f) * k; };
    r.fillPolygon({{cx - half(k0), y0}, {cx + half(k0), y0}, {cx + half(k1), y1}, {cx - half(k1), y1}},
                  solid(hex(0xf5f5f0)));
}

void iconWheel(Raster& r, float cx, float cy, float s, Rgba rim, Rgba spoke) {
    float rad = s * 0.46f, w = s * 0.09f;
    // The stroke is centred on its radius, so taking off half the width puts the rim's outer edge
    // at RAD.
    r.strokeCircle(cx, cy + s * 0.015f, rad - w / 2, w, solid({0, 0, 0, 0.3f}));
    r.strokeCircle(cx, cy, rad - w / 2, w,
                   vgradient(cy - rad, cy + rad, mix(rim, hex(0xffffff), 0.25f), rim));
    for (float a : {kTau * 0.25f, kTau * (0.25f + 1.0f / 3), kTau * (0.25f + 2.0f / 3)}) {
        // The spokes are a third of a turn apart. The added quarter turn makes the first angle
        // half a turn, which points left. Their length rad - w ends at the rim's inner edge.
        float ax = std::cos(a + kTau / 4), ay = std::sin(a + kTau / 4);
        r.line(cx, cy, cx + ax * (rad - w), cy + ay * (rad - w), s * 0.08f, solid(spoke));
    }
    r.fillCircle(cx, cy, s * 0.12f, solid(shade(spoke, 0.8f)));
    r.fillCircle(cx, cy, s * 0.07f, solid(mix(spoke, hex(0xffffff), 0.3f)));
}

void iconCarSide(Raster& r, float cx, float cy, float L, Rgba color) {
    float h = L * 0.28f;
    float x0 = cx - L / 2, x1 = cx + L / 2, yb = cy + h * 0.35f;
    Rgba dark = shade(color, 0.7f);
    r.fillRoundRect(x0, cy - h * 0.15f, x1, yb, h * 0.22f,
                    vgradient(cy - h * 0.15f, yb, mix(color, hex(0xffffff), 0.2f), dark));
    // The cabin's base lies slightly below the top of the body, and this overlap joins the two
    // without a gap.
    std::vector<P2> cabin{{x0 + L * 0.22f, cy - h * 0.1f},
                          {x0 + L * 0.34f, cy - h * 0.62f},
                          {x0 + L * 0.66f, cy - h * 0.62f},
                          {x0 + L * 0.8f, cy - h * 0.1f}};
    r.fillPolygon(cabin, solid(color));
    std::vector<P2> glass{{x0 + L * 0.27f, cy - h * 0.14f},
                          {x0 + L * 0.36f, cy - h * 0.52f},
                          {x0 + L * 0.49f, cy - h * 0.52f},
                          {x0 + L * 0.49f, cy - h * 0.14f}};
    r.fillPolygon(glass, vgradient(cy - h * 0.5f, cy, hex(0xcfe6f5), hex(0x5d7f99)));
    // The second window starts at 0.52 of the length while the first ends at 0.49, so the cabin
    // colour between them forms the pillar.
    std::vector<P2> glass2{{x0 + L * 0.52f, cy - h * 0.14f},
                           {x0 + L * 0.52f, cy - h * 0.52f},
                           {x0 + L * 0.64f, cy - h * 0.52f},
                           {x0 + L * 0.75f, cy - h * 0.14f}};
    r.fillPolygon(glass2, vgradient(cy - h * 0.5f, cy, hex(0xcfe6f5), hex(0x5d7f99)));
    r.fillRoundRect(x1 - L * 0.05f, cy - h * 0.05f, x1 - L * 0.005f, cy + h * 0.08f, 2, solid(hex(0xfff2b0)));
    r.fillRoundRect(x0 + L * 0.005f, cy - h * 0.05f, x0 + L * 0.04f, cy + h * 0.08f, 2, solid(hex(0xd8302a)));
    // The wheels come last because they are centred on the body's bottom edge and must cover it.
    for (float wx : {x0 + L * 0.22f, x0 + L * 0.78f}) {
        r.fillCircle(wx, yb, h * 0.34f, solid(hex(0x222427)));
        r.fillCircle(wx, yb, h * 0.18f, solid(hex(0xb9bec4)));
    }
}

void iconCarTop(Raster& r, float cx, float cy, float L, Rgba color) {
    float w = L * 0.46f;
    // The tyres are drawn before the body, which is inset 2 px per side, so just a 2 px strip of
    // each shows. Drawing them later would put them on top of the car.
    for (float dx : {-w / 2, w / 2 - w * 0.16f})
        for (float dy : {-L * 0.32f, L * 0.2f})
            r.fillRoundRect(cx + dx, cy + dy, cx + dx + w * 0.16f, cy + dy + L * 0.14f, 2,
                            solid(hex(0x222222)));
    r.fillRoundRect(cx - w / 2 + 2, cy - L / 2, cx + w / 2 - 2, cy + L / 2, w * 0.3f,
                    vgradient(cy - L / 2, cy + L / 2, mix(color, hex(0xffffff), 0.2f), shade(color, 0.8f)));
    // Front glass, roof and rear glass follow from nose to tail, with 0.01 of the length left
    // between neighbours so the body colour separates them.
    r.fillRoundRect(cx - w * 0.36f, cy - L * 0.2f, cx + w * 0.36f, cy - L * 0.06f, 4, solid(hex(0x7fa2bb)));
    r.fillRoundRect(cx - w * 0.36f, cy + L * 0.2f, cx + w * 0.36f, cy + L * 0.3f, 4, solid(hex(0x6d8ea5)));
    r.fillRoundRect(cx - w * 0.34f, cy - L * 0.05f, cx + w * 0.34f, cy + L * 0.19f, 4,
                    solid(shade(color, 0.9f)));
    r.fillCircle(cx - w * 0.32f, cy - L * 0.46f, L * 0.035f, solid(hex(0xfff2b0)));
    r.fillCircle(cx + w * 0.32f, cy - L * 0.46f, L * 0.035f, solid(hex(0xfff2b0)));
}

} // namespace curbside::content
