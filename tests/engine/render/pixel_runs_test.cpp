// Pixel runs: every image comes back texel for texel, flat colour packs to almost nothing,
// and runs that are cut short or padded are refused rather than read past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/pixel_runs.h"

using namespace eng;

namespace {

using Pixels = std::vector<std::uint8_t>;

void put(Pixels& px, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, size_t times = 1) {
    for (size_t i = 0; i < times; ++i)
        px.insert(px.end(), {r, g, b, a});
}

Pixels noise(size_t texels, std::uint32_t seed) {
    Pixels px;
    for (size_t i = 0; i < texels * 4; ++i) {
        seed = seed * 1664525u + 1013904223u;
        px.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    return px;
}

/// Runs of 1, 2, 3 and 4 equal texels in turn (the packer's choices between a run and a
/// stretch), ending on a single texel.
Pixels mixed() {
    Pixels px;
    for (int k = 0; k < 20; ++k)
        put(px, std::uint8_t(k), 7, std::uint8_t(255 - k), 255, k % 4 + 1);
    put(px, 1, 2, 3, 4);
    return px;
}

} // namespace

TEST(PixelRuns, EveryImageComesBackExactly) {
    Pixels flatLong, twoTone, noisy = noise(1000, 3);
    put(flatLong, 10, 20, 30, 255, 20000); // a count needing three bytes
    put(twoTone, 0, 0, 0, 0, 129);         // just over one count byte
    put(twoTone, 255, 255, 255, 255, 127);
    Pixels noisyThenFlat = noisy;
    put(noisyThenFlat, 5, 5, 5, 5, 500);
    struct Case {
        std::string what;
        Pixels px;
        size_t maxPacked; ///< what it may pack to at most
    };
    const std::vector<Case> cases = {
        {"no texels", {}, 0},
        {"one texel", Pixels{1, 2, 3, 4}, 5},
        {"one colour", flatLong, 8},
        {"two colours", twoTone, 12},
        {"noise", noisy, noisy.size() + 8},
        {"noise, then flat", noisyThenFlat, noisy.size() + 16},
        {"short runs", mixed(), mixed().size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t texels = c.px.size() / 4;
        Pixels packed = packPixelRuns(c.px.data(), texels);
        EXPECT_LE(packed.size(), c.maxPacked);
        Pixels back;
        ASSERT_TRUE(unpackPixelRuns(packed, texels, back));
        EXPECT_EQ(back, c.px);
    }
    EXPECT_TRUE(worthPacking(8, 80000));
    EXPECT_FALSE(worthPacking(3000, 4000));
}

TEST(PixelRuns, DamagedRunsAreRefused) {
    Pixels px = mixed();
    size_t texels = px.size() / 4;
    Pixels packed = packPixelRuns(px.data(), texels), out;
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        Pixels shorter(packed.begin(), packed.begin() + static_cast<long>(cut));
        EXPECT_FALSE(unpackPixelRuns(shorter, texels, out)) << "cut to " << cut << " bytes";
        EXPECT_TRUE(out.empty());
    }
    Pixels longer = packed;
    longer.push_back(0);
    EXPECT_FALSE(unpackPixelRuns(longer, texels, out));
    EXPECT_FALSE(unpackPixelRuns(packed, texels - 1, out)) << "more texels than asked for";
    EXPECT_FALSE(unpackPixelRuns(packed, texels + 1, out)) << "fewer texels than asked for";
    EXPECT_FALSE(unpackPixelRuns(Pixels{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, 4, out))
        << "a count that never ends";
}
