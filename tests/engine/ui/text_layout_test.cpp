// Text layout with the real DejaVu Sans atlas: wrapping, alignment, UTF-8, and crisp pixel
// sizes. Headless (CPU rasterising only).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

using namespace eng;

namespace {
class TextLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null face skips the test instead of failing it, so the bodies below can use the
        // pointer unchecked.
        face = FontFace::regular();
        if (!face) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    FontFace* face = nullptr;
};

// Starts from 0, so a block without quads, or with all its ink left of the origin, gives 0.
float rightmost(const TextBlock& b) {
    float r = 0;
    for (auto& q : b.quads)
        r = std::max(r, q.x1);
    return r;
}
} // namespace

TEST_F(TextLayout, FontIsFoundAndGlyphsHaveInkAtTheAskedSize) {
    EXPECT_NE(face->path().find("DejaVuSans"), std::string::npos);
    GlyphAtlas& a = face->atlas(32);
    EXPECT_EQ(a.pixelSize(), 32);
    const Glyph& g = a.glyph('H');
    EXPECT_GT(g.advance, 15);
    EXPECT_GT(g.y1 - g.y0, 18) << "a capital is most of the pixel size high";
    EXPECT_EQ(&face->atlas(32), &a) << "one atlas per size";
    // Ink lands in the atlas.
    int ink = 0;
    // The glyph's box is as large in the atlas as on screen, so y1 - y0 and x1 - x0 also bound the
    // cell. Pixels are indexed row by row, and only those above half coverage count as ink.
    for (int y = g.atlasY; y < g.atlasY + (g.y1 - g.y0); ++y)
        for (int x = g.atlasX; x < g.atlasX + (g.x1 - g.x0); ++x)
            ink += a.pixels()[y * a.width() + x] > 128;
    EXPECT_GT(ink, 50);
}

TEST_F(TextLayout, WrapsAtSpacesAndAlignsEachLine) {
    GlyphAtlas& a = face->atlas(20);
    TextBlock one = layoutText(a, "park the car", TextAlign::Left, 0);
    EXPECT_EQ(one.lines, 1);
    // 60% of the unwrapped width is too narrow for the whole phrase but leaves room for two lines.
    // A wrap width of 0, as above, means no wrapping.
    float wrap = one.width * 0.6f;
    for (TextAlign al : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextBlock b = layoutText(a, "park the car", al, wrap);
        EXPECT_EQ(b.lines, 2);
        EXPECT_LE(rightmost(b), wrap + 2) << "ink may pass the advance by a pixel";
        // The line height is rounded to whole pixels before it is multiplied, so each baseline
        // keeps a crisp position.
        EXPECT_FLOAT_EQ(b.height, 2 * std::round(a.lineHeight()));
        if (al == TextAlign::Right) {
            EXPECT_NEAR(rightmost(b), wrap, 3);
        }
        if (al == TextAlign::Left) {
            EXPECT_LT(b.quads.front().x0, 3);
        }
    }
    // The empty line between the two newlines counts, which makes four.
    EXPECT_EQ(layoutText(a, "one\ntwo\n\nfour", TextAlign::Left, 0).lines, 4);
    EXPECT_EQ(layoutText(a, "Supercalifragilistic word", TextAlign::Left, 10).lines, 2)
        << "a word wider than the line stands on its own line";
}

TEST_F(TextLayout, Utf8IsDecodedAndBadBytesDoNotBreakIt) {
    // C3 A9 carries the bits 00011 and 101001, which join to 0xE9; the three bytes E2 82 AC give
    // 0x20AC.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
    EXPECT_EQ(decodeUtf8("\xFFz"), (std::vector<uint32_t>{0xFFFD, 'z'}));
    // A lead byte with nothing after it becomes one replacement mark, and the decoder must not
    // read past the end.
    EXPECT_EQ(decodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    GlyphAtlas& a = face->atlas(16);
    // The text decodes to six code points, but the space makes no quad.
    EXPECT_EQ(layoutText(a, "Caf\xC3\xA9 \xFF", TextAlign::Left, 0).quads.size(), 5u)
        << "four letters and the replacement mark";
}

TEST(FontSizes, LargeSizesShareCoarserSteps) {
    EXPECT_EQ(FontFace::snapPixelSize(17.4f), 17);
    // Sizes are held between 4 and 256, so 1 goes up to 4 and 5000 comes down to 256.
    EXPECT_EQ(FontFace::snapPixelSize(1), 4);
    EXPECT_EQ(FontFace::snapPixelSize(63), 64);
    EXPECT_EQ(FontFace::snapPixelSize(130), 128);
    EXPECT_EQ(FontFace::snapPixelSize(5000), 256);
}

TEST(TextAnchors, NamesInAnyCaseGiveRowAndColumn) {
    struct Case {
        const char* name;
        TextAlign align;
        float row;
    };
    // Row 0 is the top, 0.5 the middle and 1 the bottom. A name that gives only one of the two
    // leaves the other centred, and an empty name centres both.
    for (Case c : {Case{"left", TextAlign::Left, 0.5f}, Case{"UpperRight", TextAlign::Right, 0},
                   Case{"lower left", TextAlign::Left, 1}, Case{"middle_center", TextAlign::Center, 0.5f},
                   Case{"", TextAlign::Center, 0.5f}, Case{"Top", TextAlign::Center, 0}}) {
        EXPECT_EQ(parseTextAlign(c.name), c.align) << c.name;
        EXPECT_FLOAT_EQ(parseVerticalAnchor(c.name), c.row) << c.name;
    }
}
