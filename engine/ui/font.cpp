/*
 * Finds the DejaVu Sans faces, loads them and rasterises their glyphs on demand into one-channel
 * atlases. regular() and bold() each load their face once; atlas() keeps one GlyphAtlas per
 * snapped pixel size, and glyph() packs every new character into it from left to right in rows
 * called shelves. An atlas refers back to its face for the outlines, so the face must outlive it.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include "engine/core/console.h"

namespace eng {

struct FontFace::Info {
    stbtt_fontinfo font;
};

namespace {
// Ids start at 1 and are not reused, so a new atlas differs from a destroyed one even at the same
// address.
std::atomic<unsigned long long> g_nextAtlasId{1};

std::unique_ptr<FontFace> loadFace(bool bold) {
    std::string path = findFontFile("DejaVu Sans", bold);
    // A bold request can be answered with a file that is not bold, so the file name is checked
    // too. If the fixed path does not exist either, whatever was found is kept.
    if (path.empty() || (bold && path.find("Bold") == std::string::npos)) {
        // Debian's fixed paths, for machines where fontconfig has no cache yet.
        std::string fixed = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                 : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (std::ifstream(fixed).good()) path = fixed;
    }
    if (path.empty()) {
        logEngine(std::string("no DejaVu Sans") + (bold ? " Bold" : "") +
                  " font found (install fonts-dejavu-core); text is not drawn");
        return nullptr;
    }
    try {
        return std::make_unique<FontFace>(path);
    } catch (const std::exception& e) {
        logEngine(e.what());
        return nullptr;
    }
}
} // namespace

std::string findFontFile(const std::string& family, bool bold) {
    if (!FcInit()) return "";
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return "";
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Fontconfig expects both substitutions before a match; without them the pattern lacks values
    // the matching relies on.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string out;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        // Fontconfig offers its nearest font when the family is not installed, so the family name
        // is compared and another font counts as not found. The strings belong to the match and
        // are copied before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(fam)) == family)
            out = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

FontFace* FontFace::regular() {
    // A failed load is remembered as well: later calls return null without trying or logging
    // again.
    static std::unique_ptr<FontFace> face = loadFace(false);
    return face.get();
}

FontFace* FontFace::bold() {
    static std::unique_ptr<FontFace> face = loadFace(true);
    return face ? face.get() : regular();
}

FontFace::FontFace(const std::string& path) : m_path(path), m_info(std::make_unique<Info>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("font '" + path + "' cannot be read");
    // The bytes stay in the member because stb_truetype reads outlines and tables from them for as
    // long as the font is used.
    m_data.assign(std::istreambuf_iterator<char>(in), {});
    if (m_data.empty() ||
        !stbtt_InitFont(&m_info->font, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0)))
        throw std::runtime_error("font '" + path + "' is not a TrueType font");
}

// Defined here, where Info is complete, as unique_ptr needs that to delete it.
FontFace::~FontFace() = default;

// For example 61 gives 60, 100 gives 104, and 300 is clamped to 256.
int FontFace::snapPixelSize(float px) {
    int p = static_cast<int>(std::lround(px));
    p = std::clamp(p, 4, 256);
    // Above 48 pixels a step of a few percent is invisible, and it keeps the number of
    // atlases small while a label grows or shrinks in an animation.
    if (p > 96) return (p + 4) / 8 * 8;
    if (p > 48) return (p + 2) / 4 * 4;
    return p;
}

GlyphAtlas& FontFace::atlas(int pixelSize) {
    int p = snapPixelSize(static_cast<float>(pixelSize));
    auto& slot = m_atlases[p];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, p);
    return *slot;
}

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelSize)
    : m_face(face), m_pixelSize(pixelSize), m_id(g_nextAtlasId++) {
    const stbtt_fontinfo* f = &face.m_info->font;
    m_scale = stbtt_ScaleForPixelHeight(f, static_cast<float>(pixelSize));
    int asc, desc, gap;
    stbtt_GetFontVMetrics(f, &asc, &desc, &gap);
    m_ascent = asc * m_scale;
    m_descent = desc * m_scale;
    m_lineGap = gap * m_scale;
    // The width is fixed for good and only the height grows. At 48 pixels it must reach 576, so it
    // doubles to 1024, and the height starts at 192.
    m_width = 256;
    while (m_width < pixelSize * 12 && m_width < 4096)
        m_width *= 2;
    m_height = std::max(64, std::min(m_width, pixelSize * 4));
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
}

void GlyphAtlas::grow() {
    m_height *= 2;
    // With the width unchanged the new rows simply follow the old ones, so glyphs already placed
    // keep their coordinates.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height, 0);
}

const Glyph& GlyphAtlas::glyph(uint32_t cp) {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end()) return it->second;
    const stbtt_fontinfo* f = &m_face.m_info->font;
    int index = stbtt_FindGlyphIndex(f, static_cast<int>(cp));
    // A character the font lacks is cached as a copy of '?'. Excluding '?' itself ends the
    // recursion, and codes up to 32 are left out so that a missing space or control code does not
    // show as a question mark.
    if (index == 0 && cp != '?' && cp > 32) return m_glyphs[cp] = glyph('?');
    Glyph g;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(f, index, &adv, &lsb);
    g.advance = adv * m_scale;
    stbtt_GetGlyphBitmapBox(f, index, m_scale, m_scale, &g.x0, &g.y0, &g.x1, &g.y1);
    int w = g.x1 - g.x0, h = g.y1 - g.y0;
    if (w > 0 && h > 0 && w < m_width - 2) {
        // The extra 1 in these sums keeps an empty texel between neighbours, so that filtering
        // does not mix them. A full shelf is closed and the next starts below its tallest glyph.
        if (m_shelfX + w + 1 > m_width) {
            m_shelfY += m_shelfH + 1;
            m_shelfX = 1;
            m_shelfH = 0;
        }
        while (m_shelfY + h + 1 > m_height && m_height < 8192)
            grow();
        if (m_shelfY + h + 1 <= m_height) {
            g.atlasX = m_shelfX;
            g.atlasY = m_shelfY;
            stbtt_MakeGlyphBitmap(f, &m_pixels[static_cast<size_t>(g.atlasY) * m_width + g.atlasX], w, h,
                                  m_width, m_scale, m_scale, index);
            m_shelfX += w + 1;
            m_shelfH = std::max(m_shelfH, h);
        } else {
            // No room is left: the box is emptied so that nothing is drawn, but the advance stays
            // and the text keeps its spacing.
            g.x1 = g.x0;
            g.y1 = g.y0;
        }
    }
    // Rises for blank glyphs such as the space too, but not when a cached glyph is returned.
    ++m_version;
    return m_glyphs[cp] = g;
}

float GlyphAtlas::kerning(uint32_t a, uint32_t b) const {
    return stbtt_GetCodepointKernAdvance(&m_face.m_info->font, static_cast<int>(a), static_cast<int>(b)) *
           m_scale;
}

} // namespace eng
