// Fonts: DejaVu Sans (regular and bold) found through fontconfig, rasterised with
// stb_truetype into glyph atlases, one per pixel size, filled on demand so text stays crisp
// at any window size. CPU only; the renderer uploads the atlas pixels. Without the font
// files text is simply not drawn (said once on standard error).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct Glyph {
    float advance = 0;                  ///< pen advance in pixels
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< bitmap box relative to the pen on the baseline (y down)
    int atlasX = 0, atlasY = 0;         ///< top-left of the bitmap in the atlas
};

class FontFace;

/// The glyphs of one face at one pixel size, packed into a single-channel coverage image.
class GlyphAtlas {
  public:
    GlyphAtlas(const FontFace& face, int pixelSize);
    /// The glyph of CODEPOINT (rasterised on first use; unknown characters give '?').
    const Glyph& glyph(uint32_t codepoint);
    /// Kerning between two characters in pixels.
    float kerning(uint32_t a, uint32_t b) const;
    int pixelSize() const { return m_pixelSize; }
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; } ///< negative: below the baseline
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Coverage bytes, width * height, top row first.
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    /// Grows whenever glyphs are added, so an uploaded copy knows it is stale.
    unsigned version() const { return m_version; }
    /// A process-unique id of this atlas.
    unsigned long long id() const { return m_id; }

  private:
    void grow();

    const FontFace& m_face;
    int m_pixelSize;
    float m_scale, m_ascent, m_descent, m_lineGap;
    int m_width, m_height;
    int m_shelfX = 1, m_shelfY = 1, m_shelfH = 0;
    std::vector<uint8_t> m_pixels;
    std::unordered_map<uint32_t, Glyph> m_glyphs;
    unsigned m_version = 1;
    unsigned long long m_id;
};

class FontFace {
  public:
    /// DejaVu Sans, or nullptr when it cannot be found or read.
    static FontFace* regular();
    /// DejaVu Sans Bold (the regular face when there is no bold one), or nullptr.
    static FontFace* bold();
    /// Loads a TrueType file; throws std::runtime_error naming PATH when it cannot be read.
    explicit FontFace(const std::string& path);
    ~FontFace();

    /// The atlas for PIXELSIZE (clamped to 4..256 pixels; large sizes share coarser steps).
    GlyphAtlas& atlas(int pixelSize);
    /// The pixel size atlas() really uses for a request of PIXELSIZE.
    static int snapPixelSize(float pixelSize);
    const std::string& path() const { return m_path; }

  private:
    friend class GlyphAtlas;
    struct Info;
    std::string m_path;
    std::vector<uint8_t> m_data;
    std::unique_ptr<Info> m_info;
    std::map<int, std::unique_ptr<GlyphAtlas>> m_atlases;
};

/// The file fontconfig gives for FAMILY (bold or not), or "" when none matches.
std::string findFontFile(const std::string& family, bool bold);

} // namespace eng
