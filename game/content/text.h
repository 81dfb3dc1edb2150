// Text baked into sprites: DejaVu Sans (regular or bold) found through fontconfig, rasterised
// with stb_truetype onto a Raster, with an optional outline and drop shadow. Depends on
// fontconfig and the fonts-dejavu-core package; when no font can be found it draws nothing and
// says so once on standard error.
#pragma once

#include <string>

#include "game/content/raster.h"

namespace curbside::content {

struct TextStyle {
    float size = 32; ///< pixel height of the font (ascent to descent)
    Rgba color{1, 1, 1, 1};
    bool bold = true;
    float outlineWidth = 0; ///< pixels; 0 draws no outline
    Rgba outline{0, 0, 0, 1};
    float shadowOffset = 0; ///< pixels down and right; 0 draws no shadow
    Rgba shadow{0, 0, 0, 0.45f};
    const Paint* paint = nullptr; ///< when set, fills the glyphs instead of COLOR (e.g. a gradient)
};

enum class Align { Left, Center, Right };

/// Width in pixels of UTF-8 TEXT at SIZE.
float textWidth(const std::string& text, float size, bool bold = true);
/// Draws one line of UTF-8 TEXT with its vertical centre (of capital letters) at Y, and its
/// left edge, centre or right edge at X as ALIGN says.
void drawText(Raster& r, const std::string& text, float x, float y, const TextStyle& style,
              Align align = Align::Center);
/// Like drawText, but shrinks the size until the text fits MAXWIDTH pixels.
void drawTextFit(Raster& r, const std::string& text, float x, float y, float maxWidth, TextStyle style,
                 Align align = Align::Center);
/// True when a font was found (tests use it to know whether text pixels should exist).
bool fontAvailable();

} // namespace curbside::content
