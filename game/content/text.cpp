// Depends on fontconfig (to find DejaVu Sans) and stb_truetype (the implementation comes with
// libstb). Cannot shape complex scripts: one glyph per code point, with kerning.
#include "game/content/text.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace curbside::content {

namespace {

// stb_truetype's info keeps pointers into data rather than a copy, so data must stay alive and
// must not be resized once info is set up. A font that failed to load keeps ok false, and the
// functions below test that before touching info.
struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Returns an empty path when fontconfig cannot start or gives no file. FcFontMatch picks the
// closest installed font, so the path may belong to another family.
std::string findFontFile(bool bold) {
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pat) return path;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the match pattern, so it is copied into path before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

std::mutex g_fontMutex;

// Loads each weight on first request and returns a reference into static storage. After that load
// nothing writes to the entry, so callers can go on reading it without the lock.
const Font& font(bool bold) {
    static Font fonts[2];
    static bool loaded[2] = {false, false};
    std::lock_guard lock(g_fontMutex);
    int i = bold ? 1 : 0;
    if (!loaded[i]) {
        // Set before the attempt, so a failed load is not repeated and its message is printed once
        // per weight.
        loaded[i] = true;
        std::string path = findFontFile(bold);
        std::ifstream in(path, std::ios::binary);
        if (!path.empty() && in) {
            fonts[i].data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            fonts[i].ok = stbtt_InitFont(&fonts[i].info, fonts[i].data.data(),
                                         stbtt_GetFontOffsetForIndex(fonts[i].data.data(), 0)) != 0;
        }
        if (!fonts[i].ok)
            std::fprintf(
                stderr,
                "[content] no DejaVu Sans%s font found through fontconfig ('%s'); sprites have no text\n",
                bold ? " Bold" : "", path.c_str());
    }
    return fonts[i];
}

// The lead byte's range gives its payload bits and the number of continuation bytes, each of which
// adds six bits. The left arrow E2 86 90 starts as 2, becomes 134, then 8592, which is U+2190.
// Bytes are not validated, and a sequence cut off by the end of the string yields the bits
// gathered so far.
std::vector<int> decodeUtf8(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int cp = c, extra = 0;
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (s[i] & 0x3F);
        out.push_back(cp);
    }
    return out;
}

/// Coverage mask of a line of text, with the baseline origin at (ox, oy) in mask pixels.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    // Reading outside the mask gives zero coverage, which lets the outline and shadow loops sample
    // past its edges without their own checks.
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[size_t(y) * w + x];
    }
};

} // namespace

bool fontAvailable() {
    return font(true).ok;
}

// Sums advances plus the kerning between neighbours, with none after the last glyph. Outline and
// shadow are not counted. Without a font the result is 0.
float textWidth(const std::string& text, float size, bool bold) {
    const Font& f = font(bold);
    if (!f.ok) return 0;
    float scale = stbtt_ScaleForPixelHeight(&f.info, size);
    auto cps = decodeUtf8(text);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
        w += adv * scale;
        if (i + 1 < cps.size()) w += scale * stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]);
    }
    return w;
}

// Gathers the whole line into one coverage mask, then blends shadow, outline and fill in that
// order. Blending glyph by glyph would let one letter's outline cover its neighbour's fill.
void drawText(Raster& r, const std::string& text, float x, float y, const TextStyle& st, Align align) {
    const Font& f = font(st.bold);
    if (!f.ok || text.empty()) return;
    float scale = stbtt_ScaleForPixelHeight(&f.info, st.size);
    int x0b, y0b, x1b, y1b;
    // The top of 'H' stands for the height of all capitals. With y = 100 and a capital height of
    // 40 the baseline falls at 120, so capitals span 80 to 120.
    stbtt_GetCodepointBox(&f.info, 'H', &x0b, &y0b, &x1b, &y1b);
    float capHeight = y1b * scale;
    float width = textWidth(text, st.size, st.bold);
    float left = align == Align::Left ? x : (align == Align::Center ? x - width / 2 : x - width);
    float baseline = y + capHeight / 2;

    // The margin has to hold the outline and the shadow, or the mask would cut them off: an
    // outline of 7 and a shadow of 6 give 15 pixels on each side.
    int pad = int(std::ceil(st.outlineWidth + st.shadowOffset)) + 2;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    Mask m;
    int originX = int(std::floor(left)) - pad;
    // Descent is negative in font units, so ascent - descent below is the full line height.
    int originY = int(std::floor(baseline - ascent * scale)) - pad;
    m.w = int(std::ceil(width)) + pad * 2 + 2;
    m.h = int(std::ceil((ascent - descent) * scale)) + pad * 2 + 2;
    m.v.assign(size_t(m.w) * m.h, 0.0f);

    auto cps = decodeUtf8(text);
    float pen = left;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&f.info, cps[i], &adv, &lsb);
        // The fraction of the pen position goes to the rasteriser and the whole part places the
        // bitmap: a pen at 10.75 draws at pixel 10, shifted by 0.75. Rounding instead would make
        // letter spacing uneven.
        float sx = pen - std::floor(pen);
        int gx0, gy0, gx1, gy1;
        stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cps[i], scale, scale, sx, 0, &gx0, &gy0, &gx1, &gy1);
        int gw = gx1 - gx0, gh = gy1 - gy0;
        // A space has an empty box, so it draws nothing but still moves the pen.
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> bmp(size_t(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&f.info, bmp.data(), gw, gh, gw, scale, scale, sx, 0, cps[i]);
            int bx = int(std::floor(pen)) + gx0 - originX;
            int by = int(std::floor(baseline)) + gy0 - originY;
            for (int j = 0; j < gh; ++j)
                for (int k = 0; k < gw; ++k) {
                    int mx = bx + k, my = by + j;
                    if (mx < 0 || my < 0 || mx >= m.w || my >= m.h) continue;
                    float& d = m.v[size_t(my) * m.w + mx];
                    // Neighbouring glyph boxes can overlap, so coverage adds up and is capped at
                    // 1.
                    d = std::min(1.0f, d + bmp[size_t(j) * gw + k] / 255.0f);
                }
        }
        // Must advance exactly as textWidth does, since left was worked out from that width.
        pen += adv * scale;
        if (i + 1 < cps.size()) pen += scale * stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]);
    }

    // The outline is the mask dilated by a disc of the outline width.
    Mask outline;
    if (st.outlineWidth > 0) {
        outline = m;
        int rad = int(std::ceil(st.outlineWidth));
        std::vector<std::pair<int, int>> disc;
        // Offsets within the outline width, with a little slack for rounder edges: a width of 3
        // gives a limit of 9.5, so (3, 0) at 9 is in and (3, 1) at 10 is out.
        for (int dy = -rad; dy <= rad; ++dy)
            for (int dx = -rad; dx <= rad; ++dx)
                if (dx * dx + dy * dy <= st.outlineWidth * st.outlineWidth + 0.5f) disc.push_back({dx, dy});
        for (int yy = 0; yy < m.h; ++yy)
            for (int xx = 0; xx < m.w; ++xx) {
                float best = 0;
                for (auto [dx, dy] : disc) {
                    best = std::max(best, m.at(xx + dx, yy + dy));
                    // Coverage cannot exceed 1, so the rest of the disc cannot change the result.
                    if (best >= 1) break;
                }
                outline.v[size_t(yy) * m.w + xx] = best;
            }
    }
    // An outlined text casts the shadow of its outline, not of the thinner glyphs.
    const Mask& body = st.outlineWidth > 0 ? outline : m;
    if (st.shadowOffset > 0) {
        int off = int(std::lround(st.shadowOffset));
        for (int yy = 0; yy < m.h; ++yy)
            for (int xx = 0; xx < m.w; ++xx)
                if (float c = body.at(xx - off, yy - off); c > 0)
                    r.blend(originX + xx, originY + yy, st.shadow, c);
    }
    if (st.outlineWidth > 0)
        for (int yy = 0; yy < m.h; ++yy)
            for (int xx = 0; xx < m.w; ++xx)
                if (float c = outline.at(xx, yy); c > 0) r.blend(originX + xx, originY + yy, st.outline, c);
    for (int yy = 0; yy < m.h; ++yy)
        for (int xx = 0; xx < m.w; ++xx)
            if (float c = m.at(xx, yy); c > 0) {
                // Paint is sampled at pixel centres in the raster's coordinates, not relative to
                // the text, so a gradient has to be built for the rows where the text will land.
                Rgba col = st.paint ? (*st.paint)(originX + xx + 0.5f, originY + yy + 0.5f) : st.color;
                r.blend(originX + xx, originY + yy, col, c);
            }
}

// Width grows in proportion to size, so one scaling is enough: 400 pixels at size 32 with a limit
// of 300 gives size 24. Outline and shadow keep their pixel widths and come on top of the limit.
void drawTextFit(Raster& r, const std::string& text, float x, float y, float maxWidth, TextStyle style,
                 Align align) {
    float w = textWidth(text, style.size, style.bold);
    if (w > maxWidth && w > 0) style.size *= maxWidth / w;
    drawText(r, text, x, y, style, align);
}

} // namespace curbside::content
