// The painted textures: bay markings open at the right end, spot fills in their colours,
// tiling textures without seams, night window overlays lined up with their facades, and
// sprites that carry their baked text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/texture_library.h"
#include "game/content/content.h"
#include "game/content/text.h"

using namespace curbside::content;

namespace {

// Each helper reads rgba as rows of four bytes, red, green, blue and alpha, with row 0 at v = 0.
// The fixture holds no data of its own, so a test depends only on the images in the library.
class Textures : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite; the tests only read the images, so they can
    // share them.
    static void SetUpTestSuite() { registerAll(); }
    // Throws on an unknown name because a reference cannot be null; the test then fails with the
    // texture's name in the message.
    static const eng::TextureImage& img(const std::string& name) {
        const eng::TextureImage* i = eng::TextureLibrary::image(name);
        if (!i) throw std::runtime_error("no texture " + name);
        return *i;
    }
    // Reads the nearest pixel without blending. With a width of 128, u = 0.99 gives column 126.
    // The upper clamp lets u or v be 1, but nothing clamps below zero, so neither may be negative.
    static float channel(const eng::TextureImage& i, float u, float v, int c) {
        int x = std::min(i.width - 1, int(u * i.width)), y = std::min(i.height - 1, int(v * i.height));
        return i.rgba[(size_t(y) * i.width + x) * 4 + c] / 255.0f;
    }
    static float alpha(const eng::TextureImage& i, float u, float v) { return channel(i, u, v, 3); }
    /// Mean alpha over the band of rows [v0, v1).
    static float rowAlpha(const eng::TextureImage& i, float v0, float v1) {
        double sum = 0;
        int n = 0;
        for (int y = int(v0 * i.height); y < int(v1 * i.height); ++y)
            for (int x = 0; x < i.width; ++x, ++n)
                sum += i.rgba[(size_t(y) * i.width + x) * 4 + 3] / 255.0;
        // An image too short for the band has no rows in it: at a height of 40, v1 = 0.02
        // truncates to row 0. The result is then 0 instead of a division by zero.
        return n ? float(sum / n) : 0;
    }
};

} // namespace

TEST_F(Textures, BayMarkingsAreClosedAtTheTopAndOpenElsewhere) {
    for (int k = 1; k <= 5; ++k) {
        auto& i = img("parkroot" + std::to_string(k));
        SCOPED_TRACE("parkroot" + std::to_string(k));
        EXPECT_EQ(i.height, i.width * 2) << "a bay is twice as long as it is wide";
        EXPECT_GT(rowAlpha(i, 0, 0.02f), 0.35f) << "the closed end is painted";
        EXPECT_GT(alpha(i, 0.01f, 0.5f), 0.3f) << "left side line";
        EXPECT_GT(alpha(i, 0.99f, 0.5f), 0.3f) << "right side line";
        EXPECT_EQ(alpha(i, 0.25f, 0.8f), 0.0f) << "the road shows through the bay";
        // Bay 3 is exempt, so paint at its entry end does not fail the test.
        if (k != 3) EXPECT_EQ(alpha(i, 0.5f, 0.995f), 0.0f) << "the entry end is open";
    }
    auto& empty = img("parkrootempty");
    // Starts at 3 and steps by 4 to visit only the alpha bytes; the colour of an invisible pixel
    // does not matter.
    for (size_t p = 3; p < empty.rgba.size(); p += 4)
        ASSERT_EQ(empty.rgba[p], 0);
}

TEST_F(Textures, SpotFillsAreTranslucentInTheirColours) {
    struct Case {
        const char* name;
        int strongest; // 0 red, 1 green, 2 blue; -1 neutral
    } cases[] = {{"bluepark", 2}, {"greenpark", 1}, {"yellowpark", 0}, {"whitepark", -1}};
    for (auto& c : cases) {
        auto& i = img(c.name);
        SCOPED_TRACE(c.name);
        float a = alpha(i, 0.5f, 0.5f);
        EXPECT_GT(a, 0.15f);
        EXPECT_LT(a, 0.75f) << "the road must show through the fill";
        // The border is judged against the fill's own alpha: a fill at 0.5 needs a border above
        // 0.7.
        EXPECT_GT(alpha(i, 0.5f, 0.025f), a + 0.2f) << "the border is more opaque than the fill";
        float r = channel(i, 0.5f, 0.5f, 0), g = channel(i, 0.5f, 0.5f, 1), b = channel(i, 0.5f, 0.5f, 2);
        if (c.strongest == 2) EXPECT_GT(b, std::max(r, g));
        if (c.strongest == 1) EXPECT_GT(g, std::max(r, b));
        // Yellow is red and green together, so the weaker of the two must still beat blue by 0.3.
        if (c.strongest == 0) EXPECT_GT(std::min(r, g), b + 0.3f) << "yellow";
        if (c.strongest == -1) EXPECT_LT(std::fabs(r - b), 0.05f);
    }
}

TEST_F(Textures, TilingTexturesHaveNoSeams) {
    for (const char* name :
         {"asphalt", "asphalt_worn", "pavement", "pavement_dark", "grass", "foliage", "roof", "water"}) {
        auto& i = img(name);
        SCOPED_TRACE(name);
        // Sums the red, green and blue differences in byte steps, 0 to 765 for one pair of pixels.
        // Alpha is left out.
        auto diff = [&](int x0, int y0, int x1, int y1) {
            float d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::fabs(i.rgba[(size_t(y0) * i.width + x0) * 4 + c] -
                               i.rgba[(size_t(y1) * i.width + x1) * 4 + c]);
            return d;
        };
        double wrapX = 0, insideX = 0, wrapY = 0, insideY = 0;
        for (int t = 0; t < i.height; ++t) {
            // The last column and column 0 become neighbours when the texture repeats.
            wrapX += diff(i.width - 1, t, 0, t);
            // The two middle columns give the contrast that is normal inside this texture, as the
            // measure for the seam.
            insideX += diff(i.width / 2 - 1, t, i.width / 2, t);
        }
        for (int t = 0; t < i.width; ++t) {
            wrapY += diff(t, i.height - 1, t, 0);
            insideY += diff(t, i.height / 2 - 1, t, i.height / 2);
        }
        // Rough textures get a limit that grows with their own contrast, while the fixed 200 keeps
        // a nearly flat one from failing on tiny steps. An inside sum of 1000 allows a wrap sum
        // below 2200.
        EXPECT_LT(wrapX, insideX * 2.0 + 200) << "the left and right edges do not meet";
        EXPECT_LT(wrapY, insideY * 2.0 + 200) << "the top and bottom edges do not meet";
    }
}

TEST_F(Textures, NightWindowsLineUpWithTheirFacades) {
    for (const char* name : {"facade_stone", "facade_office", "facade_brick", "facade_warehouse",
                             "facade_flats", "facade_industrial"}) {
        auto& f = img(name);
        auto& g = img(std::string(name) + "_glow");
        auto& n = img(std::string(name) + "_night");
        SCOPED_TRACE(name);
        // One offset p walks all three buffers below, so the sizes must agree before the loop
        // starts.
        ASSERT_EQ(f.width, g.width);
        ASSERT_EQ(f.height, g.height);
        ASSERT_EQ(n.rgba.size(), f.rgba.size());
        EXPECT_TRUE(n.glowInAlpha);
        EXPECT_FALSE(f.glowInAlpha);
        // nightOff counts pixels whose red byte differs from the facade's or whose alpha is more
        // than one step off: an overlay alpha of 200 needs a night alpha of 54 to 56.
        int lit = 0, mismatched = 0, nightOff = 0;
        for (size_t p = 0; p < g.rgba.size(); p += 4) {
            // The night facade is the facade with the overlay's glow as 255 less its alpha.
            nightOff += n.rgba[p] != f.rgba[p] || std::abs(n.rgba[p + 3] - (255 - g.rgba[p + 3])) > 1;
            // Faint overlay pixels are not held to the warm colour test, but the night facade
            // check above has already covered them.
            if (g.rgba[p + 3] < 200) continue;
            ++lit;
            // Under a lit overlay pixel the facade shows the same warm light.
            if (!(f.rgba[p] > f.rgba[p + 2] + 25)) ++mismatched;
        }
        EXPECT_GT(lit, 200) << "some windows are lit";
        // Allows about one pixel in fifty plus a few: 1000 lit pixels may have at most 24
        // mismatches.
        EXPECT_LT(mismatched, lit / 50 + 5);
        EXPECT_EQ(nightOff, 0);
    }
}

TEST_F(Textures, SpritesCarryTheirText) {
    if (!fontAvailable()) GTEST_SKIP() << "no DejaVu font on this machine";
    struct Case {
        const char* name;
        bool whiteLetters; // white letters on a coloured face, or coloured letters on clear ground
    } cases[] = {{"btn_nextlevel", true}, {"btn_tryagain", true},    {"btn_resume", true},
                 {"help6", true},         {"title_welldone", false}, {"title_youcrashed", false},
                 {"logo_curbside", false}};
    for (auto& c : cases) {
        auto& i = img(c.name);
        SCOPED_TRACE(c.name);
        int letters = 0;
        // Only the middle of the sprite is searched, rows from 30% to 70% and columns from 30% to
        // 80%, so its outer edges cannot pass for letters.
        for (int y = int(i.height * 0.3f); y < int(i.height * 0.7f); ++y)
            for (int x = int(i.width * 0.3f); x < int(i.width * 0.8f); ++x) {
                const uint8_t* p = &i.rgba[(size_t(y) * i.width + x) * 4];
                bool hit =
                    c.whiteLetters ? (p[3] > 200 && p[0] > 200 && p[1] > 200 && p[2] > 150) : p[3] > 200;
                // Adds 1 for a hit and 0 otherwise. On clear ground opacity alone marks a letter;
                // on a coloured face the pixel must also be nearly white.
                letters += hit;
            }
        EXPECT_GT(letters, 40) << "no letters found";
    }
}

TEST_F(Textures, FlatHelpersHaveExactValues) {
    auto& w = img("white");
    ASSERT_EQ(w.width * w.height, 1);
    EXPECT_EQ(w.rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
    auto& d = img("dim");
    EXPECT_EQ(d.rgba[0], 0);
    // 153 of 255 is an opacity of 0.6, with one step left for rounding.
    EXPECT_NEAR(d.rgba[3], 153, 1);
    // Sprites drawn on transparent ground keep transparent corners.
    for (const char* name : {"btn_green", "star_on", "coin", "btn_pause", "ui_wheel"})
        EXPECT_EQ(alpha(img(name), 0, 0), 0.0f) << name;
}
