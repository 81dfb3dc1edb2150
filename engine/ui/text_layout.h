// Text layout: UTF-8 text broken into lines (at newlines, and at spaces where a line would
// pass the wrap width) and turned into glyph rectangles in pixels. CPU only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class GlyphAtlas;

enum class TextAlign { Left, Center, Right };

/// Left, Center or Right from a name holding "left" or "right" in any case ("UpperLeft",
/// "right"); anything else is Center.
TextAlign parseTextAlign(std::string_view name);
/// Where a name puts text vertically: 0 at the top ("upper", "top"), 1 at the bottom
/// ("lower", "bottom"), else 0.5 (middle), in any case.
float parseVerticalAnchor(std::string_view name);

/// One glyph to draw: a rectangle in pixels (y down, origin at the top left of the text
/// block) and its rectangle in the atlas in texture coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    float width = 0;  ///< widest line in pixels
    float height = 0; ///< lines times the line height
    int lines = 0;
};

/// The code points of UTF-8 TEXT; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

/// Lays TEXT out with ATLAS. Lines longer than WRAPWIDTH pixels break at spaces (0: no
/// wrapping); each line is aligned by ALIGN within the block's width (WRAPWIDTH when it is
/// set, else the widest line).
TextBlock layoutText(GlyphAtlas& atlas, std::string_view text, TextAlign align, float wrapWidth);

} // namespace eng
