// Screen adaptation: the aspect scaler's multiplier and component formula, its refusals, the
// stretch of single objects, adapting again when the window changes size; and the legacy
// screen-texture pages, laid out from the screen width, with the retry tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/automation/script_runner.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_layout.h"
#include "game/content/content.h"
#include "game/screen/adjust_to_screen.h"
#include "game/screen/dummymenu.h"
#include "game/screen/level_fail.h"
#include "game/screen/ui_resolution_set.h"
#include "tests/support/game_harness.h"

using namespace curbside;

namespace {

// Each scaler test builds a small orthographic or perspective UI scene here, adds entries to the
// scaler, and calls start(), which runs the adaptation. The multiplier is the rounded aspect ratio
// divided by 1.778, and it is a static that newPosX and checkScale read later. The legacy-page
// tests load JSON fixtures instead and check pixel rectangles against the screen size, while the
// last test drives the whole game by script. Screen size, multiplier and pointer are shared by the
// process, so tests set them before a scene starts and put back what would disturb the next one.
struct ScalerScene {
    ScalerScene(int w, int h, bool ortho = true) {
        eng::UiLayout::setScreenSize(w, h);
        // The statics outlive a test. Starting at 0, a value no adaptation here yields, lets the
        // refusal test tell that nothing was written.
        UIResolutionSet::Multiplier = 0;
        UIResolutionSet::isDefaultResolution = false;
        rt.console().setEcho(false);
        scene = std::make_unique<eng::Scene>("ui");
        auto& camObj = scene->createObject("UICam");
        camObj.setTag("MainCamera");
        camObj.addComponent<eng::Camera>().orthographic = ortho;
        a = &scene->createObject("A");
        a->setPosition({3, 2, 1});
        a->setLocalScale({2, 2, 2});
        b = &scene->createObject("B");
        b->setPosition({-4, 1, 0});
        scaler = &scene->createObject("Scaler").addComponent<UIResolutionSet>();
    }
    ~ScalerScene() { eng::UiLayout::setScreenSize(1280, 720); }
    // The enums are stored as plain ints, so a test can also pass values outside them, such as
    // Direction 9.
    void entry(eng::SceneObject* o, TransformProperty p, Direction d, float k) {
        scaler->UIObjects.push_back({o, static_cast<int>(p), static_cast<int>(d), k});
    }
    // The scene moves into the runtime, leaving the scene pointer null, so objects, tags and
    // entries must be set up before this. The raw pointers a, b and scaler stay usable, because
    // the runtime now owns the same objects.
    void start() { rt.replaceScene(std::move(scene)); }
    // Counts whole lines equal to the text; a line that merely contains it does not count.
    size_t lines(const std::string& t) {
        auto& l = rt.console().lines();
        return static_cast<size_t>(std::count(l.begin(), l.end(), t));
    }

    eng::Runtime rt;
    std::unique_ptr<eng::Scene> scene;
    eng::SceneObject *a, *b;
    UIResolutionSet* scaler;
};

} // namespace

TEST(UIResolutionSet, RoundsToThreeDecimalsWithTiesToEven) {
    EXPECT_FLOAT_EQ(UIResolutionSet::round3(1280.0f / 720.0f), 1.778f);
    EXPECT_FLOAT_EQ(UIResolutionSet::round3(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(UIResolutionSet::round3(1.3333334f), 1.333f);
    // 0.0625 * 1000 = 62.5 exactly in double: ties go to the even neighbour.
    EXPECT_FLOAT_EQ(UIResolutionSet::round3(0.0625f), 0.062f);
}

TEST(UIResolutionSet, EqualRatiosLeaveEverythingAndAWiderScreenStretchesByTheEntryFormula) {
    {
        ScalerScene s(1920, 1080); // 1.778 like the reference
        s.entry(s.a, TransformProperty::POSITION, Direction::X, 0);
        s.start();
        EXPECT_TRUE(UIResolutionSet::isDefaultResolution);
        EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, 1);
        EXPECT_EQ(s.a->position().x, 3);
    }
    ScalerScene s(2160, 1080);
    s.entry(s.a, TransformProperty::POSITION, Direction::X, 0);
    // The results fit value * (M - k). With M = 2 / 1.778 = 1.1249 and k = 0.1249 the factor is 1,
    // so B stays at -4, while k = 0 gives A the full 3 * 1.1249 = 3.375.
    s.entry(s.b, TransformProperty::POSITION, Direction::X, 2.0f / 1.778f - 1); // k = M - 1
    s.entry(s.a, TransformProperty::SCALE, Direction::XY, 0);
    s.start();
    float m = 2.0f / 1.778f;
    EXPECT_FALSE(UIResolutionSet::isDefaultResolution);
    EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, m);
    EXPECT_FLOAT_EQ(s.a->position().x, 3 * m);
    EXPECT_EQ(s.a->position().y, 2) << "other components stay";
    EXPECT_NEAR(s.b->position().x, -4, 1e-5f) << "k = M - 1 changes nothing measurable";
    EXPECT_FLOAT_EQ(s.a->localScale().x, 2 * m);
    EXPECT_FLOAT_EQ(s.a->localScale().y, 2 * m);
    EXPECT_EQ(s.a->localScale().z, 2) << "XY leaves z";
    // The Part's example: M = 1.2, k = 0.1 moves x = 5 to 5.5.
    EXPECT_FLOAT_EQ(UIResolutionSet::adapt(5, 1.2f, 0.1f), 5.5f);
    // The static helpers use the multiplier left by the start above, so this check must follow it:
    // 10 becomes about 11.25.
    EXPECT_FLOAT_EQ(UIResolutionSet::newPosX(10), 10 * m);
    EXPECT_EQ(UIResolutionSet::checkScale({1, 1, 1}).z, 1);
}

TEST(UIResolutionSet, APerspectiveOrMissingCameraIsRefusedAndTheMultiplierStays) {
    ScalerScene s(2160, 1080, /*ortho=*/false);
    s.entry(s.a, TransformProperty::POSITION, Direction::X, 0);
    s.start();
    EXPECT_EQ(s.lines("It works for only OrthoGraphic Cameras"), 1u);
    EXPECT_EQ(UIResolutionSet::Multiplier, 0) << "a fresh run's multiplier";
    EXPECT_EQ(s.a->position().x, 3);

    ScalerScene none(2160, 1080);
    // The tag has to change before start(), which looks for the camera and gives up the scene
    // pointer.
    none.scene->findPath("UICam")->setTag("Untagged");
    none.start();
    EXPECT_EQ(none.lines("No Camera found with the tag MainCamera"), 1u);
}

TEST(UIResolutionSet, OutOfRangeEntriesAndCombinedDirections) {
    ScalerScene s(2160, 1080);
    s.entry(s.a, TransformProperty::POSITION, static_cast<Direction>(9), 0); // written back unchanged
    s.entry(s.b, static_cast<TransformProperty>(5), Direction::X, 0);        // does nothing
    s.entry(s.a, TransformProperty::ROTATION, Direction::YZ, 0);
    // An entry holds the object and not its angles, so a rotation set after entry() but before
    // start() is the one adapted: 10 degrees become about 11.25.
    s.a->setLocalEuler({0, 10, 0});
    s.start();
    EXPECT_EQ(s.a->position().x, 3);
    EXPECT_EQ(s.b->position().x, -4);
    EXPECT_NEAR(s.a->localEuler().y, 10 * UIResolutionSet::Multiplier, 1e-3f);
}

// Adapting the already adapted value would compound: 3 widened to 3.375 and then narrowed by
// 0.7497 gives 2.53. Working from the authored 3 gives 2.249, which is what the test expects.
TEST(UIResolutionSet, AResizedWindowAdaptsAgainFromTheAuthoredLayoutWithoutCompounding) {
    ScalerScene s(2160, 1080);
    s.entry(s.a, TransformProperty::POSITION, Direction::X, 0);
    auto& strip = s.scene->createObject("Strip");
    strip.setPosition({1, 6.7f, 0});
    strip.setLocalScale({10, 1, 1});
    // The strip is not in the scaler's list; its own component adapts it, and has to follow the
    // same resizes as the listed objects.
    strip.addComponent<adjustToScreen>().ShouldScale = true;
    s.start();
    s.rt.step();
    float wide = 2.0f / 1.778f;
    EXPECT_FLOAT_EQ(strip.localScale().x, 10 * wide);
    eng::UiLayout::setScreenSize(1024, 768); // 1.333
    // Setting the size moves nothing by itself; the new layout is picked up while frames run.
    s.rt.runFrames(2);
    float narrow = 1.333f / 1.778f;
    EXPECT_NEAR(s.a->position().x, 3 * narrow, 1e-5f);
    EXPECT_NEAR(strip.localScale().x, 10 * narrow, 1e-4f);
    EXPECT_NEAR(strip.position().x, narrow, 1e-5f);
    // A now stands at 2.249 + 0.5 = 2.749. At 16:9 the multiplier is 1 again, so the expected
    // place is 3 + 0.5 = 3.5; dividing the current place by 0.7497 would stretch the offset too
    // and give 3.667.
    s.a->setPosition(s.a->position() + eng::Vec3{0.5f, 0, 0}); // something else moves it meanwhile
    eng::UiLayout::setScreenSize(1280, 720);
    s.rt.runFrames(2);
    EXPECT_NEAR(s.a->position().x, 3.5f, 1e-5f) << "back to the authored place, the offset kept";
    EXPECT_NEAR(strip.localScale().x, 10, 1e-4f);
}

namespace {
// The component types must be registered before the scene is built from its file. The file name
// also serves as the scene's name.
std::unique_ptr<eng::Scene> fixture(const char* name) {
    content::registerAll();
    return eng::instantiateScene(
        *eng::parseSceneFile(std::string(CURBSIDE_TEST_DIR) + "/game/screen/fixtures/" + name), name);
}
// The path must name an existing object that carries a ScreenTexture. The rectangle is returned by
// value.
eng::PixelRect inset(eng::Runtime& rt, const char* path) {
    return rt.findPath(path)->getComponent<eng::ScreenTexture>()->pixelInset;
}
} // namespace

TEST(LegacyPages, TexturesFollowTheScreenWidthAndBackgroundsCoverTheScreen) {
    struct Case {
        int w, h;
        eng::PixelRect play, bg;
    };
    // Play grows with the width: 200 * 1920 / 1280 = 300, with x at minus half of that. The odd
    // size pins the background's offset to whole pixels: 1281 / 2 gives 640, not 640.5.
    for (Case c : {Case{1280, 720, {-100, -50, 200, 100}, {-640, -360, 1280, 720}},
                   Case{1920, 1080, {-150, -75, 300, 150}, {-960, -540, 1920, 1080}},
                   Case{1281, 721, {}, {-640, -360, 1281, 721}}}) {
        // The size comes before the scene, because the insets are read right after replaceScene
        // with no frame run in between.
        eng::UiLayout::setScreenSize(c.w, c.h);
        eng::Runtime rt;
        rt.replaceScene(fixture("dummymenu.json"));
        eng::PixelRect bg = inset(rt, "Pages/MenuRoot/Background");
        EXPECT_EQ(bg.x, c.bg.x) << c.w;
        EXPECT_EQ(bg.y, c.bg.y) << c.w;
        EXPECT_EQ(bg.width, c.bg.width) << c.w;
        EXPECT_EQ(bg.height, c.bg.height) << c.w;
        // The odd-sized case leaves its play rectangle at zero width, which skips this check.
        if (c.play.width > 0) {
            eng::PixelRect p = inset(rt, "Pages/MenuRoot/Play");
            EXPECT_NEAR(p.x, c.play.x, 1e-3f);
            EXPECT_NEAR(p.y, c.play.y, 1e-3f);
            EXPECT_NEAR(p.width, c.play.width, 1e-3f);
            EXPECT_NEAR(p.height, c.play.height, 1e-3f);
        }
        eng::PixelRect panel = inset(rt, "Pages/SettingsRoot/Panel");
        EXPECT_EQ(panel.width, 400) << "inactive textures are left alone";
        EXPECT_EQ(rt.findPath("Pages")->getComponent<dummymenu>()->laidOut().size(), 2u);
    }
    eng::UiLayout::setScreenSize(1280, 720);
}

TEST(LegacyPages, RetryTapInsideThePictureLoadsTheLevelAndOutsideDoesNothing) {
    eng::UiLayout::setScreenSize(1280, 720);
    eng::Input::reset();
    eng::Runtime rt;
    rt.console().setEcho(false);
    // An empty scene stands in for the level, so the retry has something to load without the real
    // one.
    rt.sceneLoader().registerBuilder("CityGame", [] { return std::make_unique<eng::Scene>("CityGame"); });
    rt.replaceScene(fixture("level_fail.json"));
    auto& l = rt.console().lines();
    EXPECT_EQ(std::count(l.begin(), l.end(), "fffsdsd"), 1);
    auto* page = rt.findPath("FailPage")->getComponent<LevelFail>();
    // The retry picture: 256 x 96 around (640, 216) from the bottom, i.e. x 512..768 and,
    // from the top, y 456..552.
    EXPECT_FALSE(page->tapTest({500, 500}));
    EXPECT_FALSE(page->tapTest({768, 500})) << "the right edge is outside";
    // Measured from the bottom the picture spans 168 to 264, and 456 from the top is 720 - 456 =
    // 264, the excluded upper end. Both axes thus include their low edge and exclude their high
    // one.
    EXPECT_FALSE(page->tapTest({600, 456})) << "the top edge is outside";
    EXPECT_FALSE(rt.sceneLoader().pending());
    // A real tap through the pointer, on the left edge, goes through.
    eng::Input::beginFrame();
    eng::Input::setPointer({512, 500}, true);
    rt.step();
    EXPECT_EQ(rt.activeScene()->name(), "CityGame");
    // The pointer is still held down here, and the input state is shared with later tests.
    eng::Input::reset();
}

TEST(MenuLayout, AWindowResizedMidMenuKeepsEveryButtonWhereAClickLandsOnIt) {
    curbside::test::GameHarness game;
    // With the tutorial marked done, the game goes to the menu instead of the first level.
    game.prefs().setString("tutorialmode", "true");
    game.start();
    eng::ScriptHost host;
    // The script reaches the game through these two callbacks. They hold the harness by reference,
    // so it must outlive the run.
    host.stepFrame = [&] { game.session().stepFrame(); };
    host.resize = [&](int w, int h) { game.session().resize(w, h); };
    // 21:9: the UI camera sees 128.57 pixels a world unit; the bottom buttons' row is at
    // y -0.478, 3.478 units below the centre (pixel 987). The start button stays centred.
    auto script =
        eng::ScriptRunner::fromText("frames 130\ntap 640 400\nframes 60\nresize 2560 1080\nframes 2\n"
                                    "tap 1280 987\nframes 2\n",
                                    "resize.txt");
    script.run(game.rt(), host);
    EXPECT_EQ(eng::UiLayout::screenWidth(), 2560);
    EXPECT_EQ(game.prefs().getInt("MenuCount"), 2) << "the tap page, then the garage";
    // 2560 / 1080 rounds to 2.37, and 2.37 / 1.778 is about 1.333, which puts the back button near
    // x = -8.17.
    float m = UIResolutionSet::round3(2560.0f / 1080.0f) / 1.778f;
    EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, m);
    auto* back = game.rt().findPath("MenuUI/Upgradepage/Upgradeback");
    EXPECT_NEAR(back->position().x, -6.13f * m, 1e-4f) << "the back button keeps to the left edge";
    // Back to 4:3: the edge buttons come in, still whole on the screen.
    game.session().resize(1024, 768);
    game.frames(60);
    // The left button is checked against the left border and the right one against the right
    // border, the sides where each would be cut off first.
    eng::Rect r = eng::UiLayout::screenRect(*back, 1024, 768);
    EXPECT_GE(r.x, 0);
    eng::Rect next = eng::UiLayout::screenRect(*game.rt().findPath("MenuUI/Upgradepage/Nextcar"), 1024, 768);
    EXPECT_LE(next.x + next.width, 1024);
    eng::UiLayout::setScreenSize(1280, 720);
}
