/*
 * Turns UTF-8 text into glyph rectangles with pixel positions and atlas texture coordinates.
 * layoutText decodes the bytes, has breakLines split the code points by measured width, then walks
 * a pen along each line with the same advances and kerning the measurement used. Both passes fetch
 * glyphs from the atlas, which may add them to it, so vertical texture coordinates are settled
 * only after the last glyph. The name parsers stand apart from this path.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/ui/font.h"

namespace eng {

namespace {
// Only NAME is lowered, so WORD has to be passed in lower case.
bool holds(std::string_view name, std::string_view word) {
    std::string low(name);
    for (char& c : low)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low.find(word) != std::string::npos;
}
} // namespace

TextAlign parseTextAlign(std::string_view n) {
    if (holds(n, "left")) return TextAlign::Left;
    if (holds(n, "right")) return TextAlign::Right;
    return TextAlign::Center;
}

float parseVerticalAnchor(std::string_view n) {
    if (holds(n, "upper") || holds(n, "top")) return 0;
    if (holds(n, "lower") || holds(n, "bottom")) return 1;
    return 0.5f;
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // stray continuation byte gets 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits. For 0xC3 0xA9 it keeps 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence skips one byte only, so a valid character right behind the bad lead
        // byte is still decoded.
        i += ok ? len : 1;
    }
    return out;
}

namespace {
struct Line {
    size_t begin, end; ///< code point range
    float width;
};

float widthOf(GlyphAtlas& a, const std::vector<uint32_t>& cps, size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) {
        w += a.glyph(cps[i]).advance;
        if (i + 1 < e) w += a.kerning(cps[i], cps[i + 1]);
    }
    return w;
}

std::vector<Line> breakLines(GlyphAtlas& a, const std::vector<uint32_t>& cps, float wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    // Runs one past the end so the last paragraph is closed too; empty text therefore yields one
    // empty line.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        // A paragraph [start, i): fill lines word by word.
        size_t ls = start;
        while (true) {
            size_t le = i;
            if (wrap > 0 && widthOf(a, cps, ls, le) > wrap) {
                // Finds the last space whose preceding text still fits. With 10 pixels per
                // character, no kerning and a wrap of 55, "aa bb cc" breaks at index 5 (50
                // pixels).
                size_t lastBreak = ls;
                for (size_t k = ls; k < i; ++k) {
                    if (cps[k] != ' ') continue;
                    if (widthOf(a, cps, ls, k) > wrap) break;
                    lastBreak = k;
                }
                if (lastBreak == ls) // a first word wider than the line stands alone
                    for (size_t k = ls + 1; k < i && lastBreak == ls; ++k)
                        if (cps[k] == ' ') lastBreak = k;
                if (lastBreak > ls) le = lastBreak;
            }
            lines.push_back({ls, le, widthOf(a, cps, ls, le)});
            if (le >= i) break;
            ls = le + 1; // skip the space the line broke at
        }
        start = i + 1;
    }
    return lines;
}
} // namespace

TextBlock layoutText(GlyphAtlas& atlas, std::string_view text, TextAlign align, float wrapWidth) {
    TextBlock block;
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<Line> lines = breakLines(atlas, cps, wrapWidth);
    for (auto& l : lines)
        block.width = std::max(block.width, l.width);
    // A word wider than the wrap width is not clipped: centred, 140 pixels in a box of 100 start
    // at -20.
    float boxW = wrapWidth > 0 ? wrapWidth : block.width;
    float lh = std::round(atlas.lineHeight());
    float invW = 1.0f / atlas.width();
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float pen = align == TextAlign::Left    ? 0
                    : align == TextAlign::Right ? boxW - l.width
                                                : (boxW - l.width) * 0.5f;
        pen = std::round(pen);
        float baseline = std::round(li * lh + atlas.ascent());
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = atlas.glyph(cps[i]);
            // Glyphs with an empty box give no quad but still move the pen below.
            if (g.x1 > g.x0) {
                // Only the quad is rounded; the pen keeps its fraction so errors don't add up.
                // Advances of 7.4 put glyphs at 0, 7 and 15.
                float x0 = std::round(pen) + g.x0, y0 = baseline + g.y0;
                float w = static_cast<float>(g.x1 - g.x0), h = static_cast<float>(g.y1 - g.y0);
                block.quads.push_back({x0, y0, x0 + w, y0 + h, g.atlasX * invW, 0, (g.atlasX + w) * invW, 0});
                // v depends on the atlas height, which may still grow while laying out.
                block.quads.back().v0 = static_cast<float>(g.atlasY);
                block.quads.back().v1 = g.atlasY + h;
            }
            pen += g.advance;
            if (i + 1 < l.end) pen += atlas.kerning(cps[i], cps[i + 1]);
        }
    }
    // All glyphs have been fetched by now, so the height is final: row 64 of an atlas 256 high
    // becomes 0.25.
    float invH = 1.0f / atlas.height();
    for (auto& q : block.quads) {
        q.v0 *= invH;
        q.v1 *= invH;
    }
    block.lines = static_cast<int>(lines.size());
    block.height = lines.size() * lh;
    return block;
}

} // namespace eng
