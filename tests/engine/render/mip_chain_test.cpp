// Mip levels made on the CPU: the right sizes down to one texel, 2 x 2 averages rounded to
// nearest, and odd edges that still count every source texel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/mip_chain.h"

using namespace eng;

namespace {
/// A W x H image whose texel (x, y) has red F(x, y) and the other channels fixed.
template <class F> std::vector<uint8_t> image(int w, int h, F f) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {static_cast<uint8_t>(f(x, y)), 10, 20, 255});
    return px;
}
int red(const MipLevel& m, int x, int y) {
    return m.rgba[(static_cast<size_t>(y) * m.width + x) * 4];
}
} // namespace

TEST(MipChain, HalvesByAveragingBlocks) {
    auto px = image(4, 2, [](int x, int y) { return x * 10 + y * 100; });
    MipLevel m = halveRgba(px.data(), 4, 2);
    ASSERT_EQ(m.width, 2);
    ASSERT_EQ(m.height, 1);
    EXPECT_EQ(red(m, 0, 0), 55); // (0 + 10 + 100 + 110) / 4
    EXPECT_EQ(red(m, 1, 0), 75);
    EXPECT_EQ(m.rgba[1], 10);
    EXPECT_EQ(m.rgba[3], 255);
    auto odd = image(2, 1, [](int x, int) { return x; }); // 0.5 rounds up
    EXPECT_EQ(red(halveRgba(odd.data(), 2, 1), 0, 0), 1);
}

TEST(MipChain, OddSizesKeepEveryTexelAndEndAtOne) {
    // A bright last column of a 5-wide image must still show in the level below.
    auto px = image(5, 3, [](int x, int) { return x == 4 ? 240 : 0; });
    MipLevel m = halveRgba(px.data(), 5, 3);
    ASSERT_EQ(m.width, 2);
    ASSERT_EQ(m.height, 1);
    EXPECT_EQ(red(m, 0, 0), 0);
    EXPECT_EQ(red(m, 1, 0), 80); // three columns, one of them bright
    struct Size {
        int w, h, levels;
    };
    for (Size s : {Size{1, 1, 0}, Size{7, 1, 2}, Size{64, 16, 6}, Size{100, 37, 6}}) {
        auto img = image(s.w, s.h, [](int x, int y) { return (x + y) % 256; });
        std::vector<uint8_t> level = img;
        int w = s.w, h = s.h, levels = 0;
        while (w > 1 || h > 1) {
            MipLevel next = halveRgba(level.data(), w, h);
            EXPECT_EQ(next.rgba.size(), static_cast<size_t>(next.width) * next.height * 4);
            w = next.width, h = next.height, level = next.rgba, ++levels;
        }
        EXPECT_EQ(levels, s.levels) << s.w << " x " << s.h;
    }
}
