// Textures made ahead on the worker for the scene about to come, and let go when no scene
// asks for them: the game thread must never paint what the worker was told to make, and a
// texture let go must come back with the right pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "engine/render/pixel_runs.h"
#include "engine/render/texture_library.h"

namespace {

using eng::TextureImage;
using eng::TextureLibrary;

struct Painted {
    std::atomic<int> calls{0};
    std::atomic<bool> onWorker{false};
};

std::map<std::string, Painted>& painted() {
    static std::map<std::string, Painted> p;
    return p;
}

/// Registers NAME as a 2 x 2 texture of one grey level, counting who paints it and how often.
void addCounted(const std::string& name, uint8_t grey, std::thread::id gameThread) {
    Painted& p = painted()[name];
    TextureLibrary::add(name, [&p, grey, gameThread] {
        ++p.calls;
        if (std::this_thread::get_id() != gameThread) p.onWorker = true;
        TextureImage img;
        img.width = img.height = 2;
        img.rgba.assign(16, grey);
        return img;
    });
}

TEST(TextureLibraryAhead, ComingSceneIsMadeAheadAndWhatNoSceneNamesComesBackWhenAsked) {
    std::thread::id game = std::this_thread::get_id();
    addCounted("ahead-level", 10, game);
    addCounted("ahead-menu", 20, game);
    addCounted("ahead-code", 30, game);
    TextureLibrary::markNamedByCode({"ahead-code"});

    // Start-up: everything is made on the worker.
    TextureLibrary::prepareInBackground();
    TextureLibrary::waitUntilPrepared();
    for (const char* n : {"ahead-level", "ahead-menu", "ahead-code"}) {
        EXPECT_EQ(painted()[n].calls, 1) << n;
        EXPECT_TRUE(painted()[n].onWorker) << n;
    }
    int onDemand = TextureLibrary::madeOnDemand();

    // The loading screen prepares the level; the level starts naming only its own texture.
    TextureLibrary::prepareInBackground([] {
        return std::vector<std::string>{"ahead-level", "not-a-texture"};
    });
    TextureLibrary::waitUntilPrepared();
    TextureLibrary::sceneStarted({"ahead-level", "a label"});

    const TextureImage* level = TextureLibrary::image("ahead-level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->rgba[0], 10);
    EXPECT_EQ(painted()["ahead-level"].calls, 1) << "the level's texture was painted twice";
    ASSERT_NE(TextureLibrary::image("ahead-code"), nullptr);
    EXPECT_EQ(painted()["ahead-code"].calls, 1) << "a code-named texture was let go";
    EXPECT_EQ(TextureLibrary::madeOnDemand(), onDemand);

    // The menu's texture was let go: the next scene naming it has it made again on the worker.
    TextureLibrary::sceneStarted({"ahead-menu"});
    TextureLibrary::waitUntilPrepared();
    EXPECT_EQ(painted()["ahead-menu"].calls, 2);
    const TextureImage* menu = TextureLibrary::image("ahead-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rgba[15], 20);
    EXPECT_EQ(TextureLibrary::madeOnDemand(), onDemand) << "the game thread painted the menu's texture";

    // Pixels freed after an upload are not made ahead again, but asked for they come back.
    TextureLibrary::releasePixels("ahead-level");
    TextureLibrary::sceneStarted({"ahead-level"});
    TextureLibrary::waitUntilPrepared();
    EXPECT_EQ(painted()["ahead-level"].calls, 1);
    level = TextureLibrary::image("ahead-level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->rgba[3], 10);
    EXPECT_EQ(painted()["ahead-level"].calls, 2);
    EXPECT_EQ(TextureLibrary::madeOnDemand(), onDemand + 1);
    TextureLibrary::stopPreparing();
}

TEST(TextureLibraryAhead, FlatPicturesWaitPackedAndComeBackExactWithoutPaintingAgain) {
    // A panel of two flat halves packs to almost nothing; noise would not shrink, so it waits
    // as it is.
    std::vector<uint8_t> panel, grain;
    for (int i = 0; i < 64 * 64; ++i) {
        uint8_t shade = i < 64 * 32 ? 40 : 200;
        panel.insert(panel.end(), {shade, shade, 90, 255});
    }
    uint32_t seed = 11;
    for (int i = 0; i < 64 * 64 * 4; ++i) {
        seed = seed * 1664525u + 1013904223u;
        grain.push_back(static_cast<uint8_t>(seed >> 24));
    }
    static std::atomic<int> panelPainted{0};
    auto picture = [](const std::vector<uint8_t>& px, bool glow) {
        return [px, glow] {
            TextureImage img;
            img.width = img.height = 64;
            img.rgba = px;
            img.glowInAlpha = glow;
            return img;
        };
    };
    TextureLibrary::add("packed-panel", [make = picture(panel, true)] {
        ++panelPainted;
        return make();
    });
    TextureLibrary::add("packed-grain", picture(grain, false));
    TextureLibrary::prepareInBackground();
    TextureLibrary::waitUntilPrepared();
    int onDemand = TextureLibrary::madeOnDemand();

    size_t held = TextureLibrary::heldBytes();
    TextureLibrary::releasePixels("packed-grain");
    EXPECT_EQ(held - TextureLibrary::heldBytes(), grain.size()) << "noise is kept as it is";

    held = TextureLibrary::heldBytes();
    const TextureImage* img = TextureLibrary::image("packed-panel");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 64);
    EXPECT_EQ(img->height, 64);
    EXPECT_TRUE(img->glowInAlpha);
    EXPECT_EQ(img->rgba, panel);
    EXPECT_EQ(panelPainted.load(), 1) << "painted again instead of unpacked";
    EXPECT_EQ(TextureLibrary::madeOnDemand(), onDemand);
    size_t packedSize = eng::packPixelRuns(panel.data(), 64 * 64).size();
    EXPECT_LT(packedSize * 100, panel.size());
    EXPECT_EQ(TextureLibrary::heldBytes() - held, panel.size() - packedSize)
        << "unpacked in place of the runs";
    TextureLibrary::stopPreparing();
}

TEST(TextureLibraryAhead, PixelsHandedBackByTheGpuWaitPackedOrAreMadeOnlyForAComingSceneThatListsThem) {
    std::thread::id game = std::this_thread::get_id();
    addCounted("evicted-flat", 50, game);  // one grey: packs to almost nothing
    addCounted("evicted-noisy", 60, game); // handed back as noise below, which does not pack
    addCounted("evicted-stale", 70, game);
    TextureLibrary::prepareInBackground();
    TextureLibrary::waitUntilPrepared();
    int onDemand = TextureLibrary::madeOnDemand();
    for (const char* name : {"evicted-flat", "evicted-noisy", "evicted-stale"}) {
        TextureLibrary::image(name);
        TextureLibrary::releasePixels(name); // as an upload does
    }
    unsigned stale = TextureLibrary::version("evicted-stale");
    TextureLibrary::add("evicted-stale", [] { return TextureImage{}; }); // added again meanwhile
    size_t held = TextureLibrary::heldBytes();
    auto handBack = [](const char* name, std::vector<uint8_t> px, unsigned version) {
        TextureImage img;
        img.width = img.height = 2;
        img.rgba = std::move(px);
        TextureLibrary::evicted(name, version, std::move(img));
    };
    handBack("evicted-flat", std::vector<uint8_t>(16, 50), TextureLibrary::version("evicted-flat"));
    handBack("evicted-noisy", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
             TextureLibrary::version("evicted-noisy"));
    handBack("evicted-stale", std::vector<uint8_t>(16, 70), stale);
    EXPECT_EQ(TextureLibrary::heldBytes() - held,
              eng::packPixelRuns(std::vector<uint8_t>(16, 50).data(), 4).size())
        << "only the flat picture waits, packed";

    // A restart of the scene that mentions the noisy one but never drew it does not make it.
    TextureLibrary::sceneStarted({"evicted-flat", "evicted-noisy"});
    TextureLibrary::waitUntilPrepared();
    EXPECT_EQ(painted()["evicted-noisy"].calls, 1);
    // A coming scene that lists it has it made ahead; the flat one comes back unpainted.
    TextureLibrary::prepareInBackground([] {
        return std::vector<std::string>{"evicted-noisy", "evicted-flat"};
    });
    TextureLibrary::waitUntilPrepared();
    EXPECT_EQ(painted()["evicted-noisy"].calls, 2);
    const TextureImage* flat = TextureLibrary::image("evicted-flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->rgba, std::vector<uint8_t>(16, 50));
    EXPECT_EQ(painted()["evicted-flat"].calls, 1);
    EXPECT_EQ(TextureLibrary::image("evicted-noisy")->rgba[0], 60);
    EXPECT_EQ(TextureLibrary::madeOnDemand(), onDemand);
    TextureLibrary::stopPreparing();
}

TEST(TextureLibraryAhead, PreparingForAComingSceneDoesNothingWhereNothingDraws) {
    std::thread::id game = std::this_thread::get_id();
    addCounted("headless-level", 40, game);
    bool listed = false;
    TextureLibrary::prepareInBackground([&listed] {
        listed = true;
        return std::vector<std::string>{"headless-level"};
    });
    TextureLibrary::waitUntilPrepared();
    EXPECT_FALSE(listed);
    EXPECT_EQ(painted()["headless-level"].calls, 0);
}

} // namespace
