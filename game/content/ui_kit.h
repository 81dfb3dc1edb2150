// The look of the game's UI sprites: glossy rounded buttons, panels, and the line icons drawn
// on them. Everything paints onto a Raster; sizes are pixels.
#pragma once

#include <string>

#include "game/content/raster.h"
#include "game/content/text.h"

namespace curbside::content {

/// The palette of a glossy control: light top, base, dark edge.
struct Tone {
    Rgba light, base, dark;
};
Tone toneGreen();
Tone toneBlue();
Tone toneRed();
Tone toneOrange();
Tone toneGray();
Tone toneYellow();

/// A raised, glossy rounded rectangle filling [x0, x1) x [y0, y1): soft shadow, dark edge,
/// gradient face and a highlight across the top half.
void glossyRect(Raster& r, float x0, float y0, float x1, float y1, float radius, const Tone& t);
/// A raised glossy disc of radius R at (cx, cy).
void glossyDisc(Raster& r, float cx, float cy, float rad, const Tone& t);
/// A panel: drop shadow, a border and a vertical gradient body, optionally a title band of
/// height TITLEH in TITLETONE with TITLE written on it.
void panel(Raster& r, float x0, float y0, float x1, float y1, float radius, Rgba top, Rgba bottom,
           Rgba border, float titleH = 0, const Tone* titleTone = nullptr, const std::string& title = "");
/// Bold white text with a dark outline and shadow, centred at (cx, cy), fitted to MAXW.
void buttonText(Raster& r, const std::string& text, float cx, float cy, float size, float maxW,
                Rgba outline = {0, 0, 0, 0.55f});
/// Writes TEXT wrapped into lines of at most MAXW pixels, first line centred at Y, lines
/// LINEH apart, aligned as ALIGN at X. Returns the number of lines.
int wrappedText(Raster& r, const std::string& text, float x, float y, float maxW, float lineH,
                const TextStyle& st, Align align = Align::Center);

/// A wide glossy button W x H with TEXT ("" for none).
Raster textButton(int w, int h, const Tone& t, const std::string& text);

// Icons, drawn in COLOR centred at (cx, cy) within a box of size S.
void iconPause(Raster& r, float cx, float cy, float s, Rgba c);
void iconPlay(Raster& r, float cx, float cy, float s, Rgba c);
void iconHome(Raster& r, float cx, float cy, float s, Rgba c);
void iconReplay(Raster& r, float cx, float cy, float s, Rgba c);
void iconShare(Raster& r, float cx, float cy, float s, Rgba c);
void iconArrow(Raster& r, float cx, float cy, float s, Rgba c, bool right);
void iconSpeaker(Raster& r, float cx, float cy, float s, Rgba c, bool on);
void iconBars(Raster& r, float cx, float cy, float s, Rgba c, int level);
void iconTick(Raster& r, float cx, float cy, float s, Rgba c, float width);
void iconClock(Raster& r, float cx, float cy, float s, Rgba face, Rgba ring);
void iconStar(Raster& r, float cx, float cy, float s, Rgba fill, Rgba edge);
void iconCoin(Raster& r, float cx, float cy, float s);
void iconCone(Raster& r, float cx, float cy, float s);
void iconWheel(Raster& r, float cx, float cy, float s, Rgba rim, Rgba spoke);
/// A car seen from the side, facing right, NOSE at the right; body in COLOR.
void iconCarSide(Raster& r, float cx, float cy, float length, Rgba color);
/// A car seen from above, nose toward -y (up), body in COLOR.
void iconCarTop(Raster& r, float cx, float cy, float length, Rgba color);

} // namespace curbside::content
