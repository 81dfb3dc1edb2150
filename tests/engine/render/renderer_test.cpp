// The renderer drawn offscreen: lighting and winding, the left-handed view, one-sided quads,
// static batches that follow their objects' active flags, transparency, flares, shadows and
// the quality levels' targets.
#include "tests/engine/render/offscreen_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace eng;
using eng::test::channel;
using eng::test::OffscreenRender;

namespace {
constexpr int kCx = OffscreenRender::kW / 2, kCy = OffscreenRender::kH / 2;

/// A scene with a camera at CAMERA (position, euler), a light and OBJECTS (JSON entries).
std::string scene(const std::string& objects, const std::string& camPos = "[0, 0, -5]",
                  const std::string& camEuler = "[0, 0, 0]", const std::string& lightEuler = "[0, 0, 0]") {
    return R"({"objects": [
      {"name": "Cam", "position": )" +
           camPos + R"(, "euler": )" + camEuler + R"(,
       "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
      {"name": "Sun", "euler": )" +
           lightEuler + R"(,
       "components": [{"type": "Light", "color": [1, 1, 1], "intensity": 0.5, "ambient": [0.2, 0.2, 0.2]}]})" +
           (objects.empty() ? "" : ",\n") + objects + "]}";
}

std::string box(const std::string& name, const std::string& pos, const std::string& color,
                bool isStatic = false, const std::string& mesh = "box",
                const std::string& euler = "[0, 0, 0]", const std::string& scale = "[2, 2, 2]") {
    return R"({"name": ")" + name + R"(", "position": )" + pos + R"(, "euler": )" + euler + R"(, "scale": )" +
           scale + R"(, "components": [{"type": "MeshRenderer", "mesh": ")" + mesh + R"(", "color": )" +
           color + R"(, "static": )" + (isStatic ? "true" : "false") + "}]}";
}
} // namespace

TEST_F(OffscreenRender, LitBoxShowsItsFaceTowardTheCameraWithAmbientPlusDirectLight) {
    // The light shines along +z onto the face the camera sees: 0.8 * (0.2 + 0.5) = 0.56.
    load(scene(box("Box", "[0, 0, 0]", "[0.8, 0.2, 0.2]")));
    FrameImage img = frame();
    ASSERT_EQ(img.width, kW);
    EXPECT_NEAR(channel(img, kCx, kCy, 0), 143, 3);
    EXPECT_NEAR(channel(img, kCx, kCy, 1), 36, 3);
    EXPECT_NEAR(channel(img, kCx, kCy, 2), 36, 3);
    EXPECT_EQ(channel(img, 2, 2, 0), 0) << "outside the box the camera's clear colour shows";
}

TEST_F(OffscreenRender, FacesTurnedFromTheLightGetOnlyAmbient) {
    // Light along -z: the face the camera sees is in its own shade, 0.8 * 0.2 = 0.16.
    load(scene(box("Box", "[0, 0, 0]", "[0.8, 0.2, 0.2]"), "[0, 0, -5]", "[0, 0, 0]", "[0, 180, 0]"));
    EXPECT_NEAR(channel(frame(), kCx, kCy, 0), 41, 3);
}

TEST_F(OffscreenRender, WorldIsLeftHandedAndYawTurnsRight) {
    // From the origin looking along +z, a box at +x appears on the right.
    load(scene(box("Right", "[3, 0, 8]", "[0, 1, 0]"), "[0, 0, 0]"));
    FrameImage img = frame();
    EXPECT_GT(channel(img, kW * 3 / 4, kCy, 1), 60);
    EXPECT_EQ(channel(img, kW / 4, kCy, 1), 0);
    // Turned by yaw +90 the camera faces +x: a box there is dead ahead.
    load(scene(box("Ahead", "[8, 0, 0]", "[0, 1, 0]"), "[0, 0, 0]", "[0, 90, 0]", "[0, 90, 0]"));
    EXPECT_GT(channel(frame(), kCx, kCy, 1), 100);
}

TEST_F(OffscreenRender, QuadsShowOnlyTheirPlusZSideAndLieFaceUpWhenTurnedMinus90) {
    struct Case {
        const char* what;
        std::string objects, camPos, camEuler;
        bool visible;
    };
    const std::string white = "[1, 1, 1]";
    Case cases[] = {
        {"quad facing away", box("Q", "[0, 0, 0]", white, false, "quad", "[0, 0, 0]"), "[0, 0, -3]",
         "[0, 0, 0]", false},
        {"quad facing the camera", box("Q", "[0, 0, 0]", white, false, "quad", "[0, 180, 0]"), "[0, 0, -3]",
         "[0, 0, 0]", true},
        {"ground marking seen from above", box("Q", "[0, 0, 0]", white, false, "quad", "[-90, 30, 0]"),
         "[0, 3, 0]", "[90, 0, 0]", true},
        {"ground marking seen from below", box("Q", "[0, 0, 0]", white, false, "quad", "[-90, 30, 0]"),
         "[0, -3, 0]", "[-90, 0, 0]", false},
        {"plane seen from above", box("P", "[0, 0, 0]", white, false, "plane"), "[0, 3, 0]", "[90, 0, 0]",
         true},
    };
    for (const Case& c : cases) {
        load(scene(c.objects, c.camPos, c.camEuler));
        FrameImage img = frame();
        int r = channel(img, kCx, kCy, 0);
        if (c.visible)
            EXPECT_GT(r, 40) << c.what;
        else
            EXPECT_EQ(r, 0) << c.what;
    }
}

TEST_F(OffscreenRender, StaticBoxesAreBatchedAndFollowTheirActiveFlag) {
    load(scene(box("A", "[-1.5, 0, 0]", "[0, 0, 1]", true) + "," +
                   box("B", "[1.5, 0, 0]", "[0, 0, 1]", true) + "," +
                   box("C", "[0, 0, 0]", "[1, 0, 0]", true, "box", "[0, 0, 0]", "[0.5, 0.5, 0.5]"),
               "[0, 0, -6]"));
    FrameImage img = frame();
    EXPECT_EQ(renderer->stats().batches, 1) << "one texture, one lighting mode: one batch";
    EXPECT_EQ(renderer->stats().meshesDrawn, 0);
    EXPECT_GT(channel(img, kCx, kCy, 0), 60) << "the small red box is in the middle";
    int leftX = kCx - 55;
    EXPECT_GT(channel(img, leftX, kCy, 2), 60);
    rt.find("A")->setActive(false);
    img = frame();
    EXPECT_EQ(channel(img, leftX, kCy, 2), 0) << "a hidden static box leaves its batch";
    EXPECT_GT(channel(img, kW - leftX, kCy, 2), 60);
}

TEST_F(OffscreenRender, StaticGeometryOutsideTheViewIsCulledByChunk) {
    std::string objs =
        box("Near", "[0, 0, 0]", "[1, 1, 1]", true) + "," + box("Far", "[0, 0, -500]", "[1, 1, 1]", true);
    load(scene(objs));
    frame();
    EXPECT_EQ(renderer->stats().chunksDrawn, 1);
    EXPECT_EQ(renderer->stats().chunksCulled, 1);
}

TEST_F(OffscreenRender, TransparentMaterialBlendsOverWhatIsBehind) {
    std::string objs =
        box("Back", "[0, 0, -2]", "[0, 0, 1]", false, "box", "[0, 0, 0]", "[6, 6, 0.1]") + "," +
        R"({"name": "Glass", "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "quad",
                       "color": [1, 0, 0, 0.5], "unlit": true, "transparent": true}]})";
    // The quad faces +z; turn the camera round so it looks at its visible side.
    load(scene(objs, "[0, 0, 5]", "[0, 180, 0]", "[0, 180, 0]"));
    FrameImage img = frame();
    // Back wall seen from +z: its +z face is lit by the light along -z: 1 * (0.2 + 0.5).
    int r = channel(img, kCx, kCy, 0), b = channel(img, kCx, kCy, 2);
    EXPECT_NEAR(r, 128, 4);
    EXPECT_NEAR(b, 89, 4);
}

TEST_F(OffscreenRender, LensFlareGlowsBrighterThanItsSurroundingsAndBrightnessZeroHidesIt) {
    auto flare = [](float brightness) {
        return R"({"name": "Lamp", "position": [0, 0, 10], "components": [{"type": "LensFlare", "size": 4,
                   "color": [1, 1, 1], "brightness": )" +
               std::to_string(brightness) + "}]}";
    };
    load(scene(flare(1), "[0, 0, 0]"));
    FrameImage img = frame();
    int centre = channel(img, kCx, kCy, 0);
    EXPECT_GT(centre, 150);
    EXPECT_EQ(channel(img, 5, 5, 0), 0);
    EXPECT_GT(centre, channel(img, kCx + 30, kCy, 0)) << "the glow fades out from its centre";
    load(scene(flare(0), "[0, 0, 0]"));
    EXPECT_EQ(channel(frame(), kCx, kCy, 0), 0);
}

TEST_F(OffscreenRender, ShadowMapDarkensTheGroundUnderABoxFromQualityThree) {
    // A light straight down, a box floating over a wide ground box; the camera looks down.
    std::string objs = box("Ground", "[0, -1, 0]", "[1, 1, 1]", false, "box", "[0, 0, 0]", "[40, 0.5, 40]") +
                       "," + box("Roof", "[0, 2, 0]", "[1, 1, 1]", false, "box", "[0, 0, 0]", "[3, 0.2, 3]");
    auto groundAt = [&](int level) {
        Quality::setLevel(level);
        load(scene(objs, "[4, 10, -4]", "[60, -30, 0]", "[90, 0, 0]"));
        FrameImage img = frame();
        return img;
    };
    FrameImage flat = groundAt(2);
    EXPECT_FALSE(renderer->stats().shadows);
    FrameImage shaded = groundAt(3);
    EXPECT_TRUE(renderer->stats().shadows);
    // Somewhere the ground goes from lit to shadowed: count pixels much darker with shadows.
    int darker = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (channel(flat, x, y, 0) - channel(shaded, x, y, 0) > 60) ++darker;
    EXPECT_GT(darker, 50);
}

namespace {
/// Pixels of A and B whose red differs by more than 8.
int pixelsApart(const FrameImage& a, const FrameImage& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::abs(channel(a, x, y, 0) - channel(b, x, y, 0)) > 8) ++n;
    return n;
}
} // namespace

// The static casters' depth is kept between frames and only the moving casters are drawn each
// frame, so every kept frame must match the frame a fresh scene draws of the same state.
TEST_F(OffscreenRender, KeptShadowDepthMatchesAFreshDrawAfterCarsMoveAndStaticsHide) {
    Quality::setLevel(3);
    const std::string cam = "[4, 10, -4]", camEuler = "[60, -30, 0]", down = "[90, 0, 0]";
    auto objects = [](const std::string& carAt, bool withRoof) {
        return box("Ground", "[0, -1, 0]", "[1, 1, 1]", true, "box", "[0, 0, 0]", "[40, 0.5, 40]") + "," +
               (withRoof
                    ? box("Roof", "[3, 2, 3]", "[1, 1, 1]", true, "box", "[0, 0, 0]", "[3, 0.2, 3]") + ","
                    : "") +
               box("Car", carAt, "[1, 1, 1]", false, "box", "[0, 0, 0]", "[2, 0.5, 4]");
    };
    auto fresh = [&](const std::string& carAt, bool withRoof) {
        load(scene(objects(carAt, withRoof), cam, camEuler, down));
        FrameImage img = frame();
        EXPECT_TRUE(renderer->stats().shadowStaticDrawn) << "a new scene draws its static depth";
        return img;
    };
    FrameImage before = fresh("[-3, 1, 0]", true);
    FrameImage again = frame();
    EXPECT_FALSE(renderer->stats().shadowStaticDrawn) << "nothing moved: the static depth is kept";
    EXPECT_EQ(renderer->stats().shadowCasters, 1);
    EXPECT_EQ(pixelsApart(before, again), 0);

    rt.find("Car")->setPosition({-1, 1, -3});
    FrameImage moved = frame();
    EXPECT_FALSE(renderer->stats().shadowStaticDrawn);
    EXPECT_GT(renderer->stats().shadowTexelsCopied, 0) << "the static depth goes back under the car";
    EXPECT_LT(renderer->stats().shadowTexelsCopied, 1024 * 1024 / 4) << "...and only there";
    EXPECT_GT(pixelsApart(before, moved), 50) << "the car and its shadow moved";
    rt.find("Roof")->setActive(false);
    FrameImage roofless = frame();
    EXPECT_TRUE(renderer->stats().shadowStaticDrawn) << "a static caster left: its depth is drawn again";
    EXPECT_GT(pixelsApart(moved, roofless), 50) << "the roof and its shadow are gone";

    EXPECT_EQ(pixelsApart(roofless, fresh("[-1, 1, -3]", false)), 0)
        << "no shadow left behind where the car or the roof was";
}

// A software rasterizer draws the moving casters' depth a frame ahead, where they will be
// then: a car driving steadily must still cast its shadow where it is in every frame, and a
// car that jumps must not leave its shadow behind for a frame.
TEST_F(OffscreenRender, ShadowsDrawnAheadFollowACarDrivingAndOneThatJumps) {
    Quality::setLevel(3);
    const std::string cam = "[4, 10, -4]", camEuler = "[60, -30, 0]", down = "[90, 0, 0]";
    auto objects = [](const std::string& carAt) {
        return box("Ground", "[0, -1, 0]", "[1, 1, 1]", true, "box", "[0, 0, 0]", "[40, 0.5, 40]") + "," +
               box("Car", carAt, "[1, 1, 1]", false, "box", "[0, 0, 0]", "[2, 0.5, 4]");
    };
    auto fresh = [&](const std::string& carAt) {
        load(scene(objects(carAt), cam, camEuler, down));
        return frame();
    };
    FrameImage expected = fresh("[0, 1, 1.5]");
    load(scene(objects("[0, 1, -3]"), cam, camEuler, down));
    FrameImage driven;
    for (int i = 0; i <= 9; ++i) {
        rt.find("Car")->setPosition({0, 1, -3 + 0.5f * static_cast<float>(i)});
        driven = frame();
        if (i >= 2 && renderer->stats().shadowCasters > 0)
            EXPECT_FALSE(renderer->stats().shadowForecastMissed)
                << "frame " << i << ": a steady drive is forecast";
    }
    EXPECT_LT(pixelsApart(expected, driven), 20) << "the shadow is under the car, not a frame behind it";

    rt.find("Car")->setPosition({-2, 1, -4});
    FrameImage jumped = frame();
    EXPECT_EQ(pixelsApart(jumped, fresh("[-2, 1, -4]")), 0) << "no shadow left where the car was";
}

TEST_F(OffscreenRender, ShadowDepthIsDrawnAgainOnlyWhenTheCameraHasTravelledAStep) {
    Quality::setLevel(3);
    load(scene(box("Ground", "[0, -1, 0]", "[1, 1, 1]", true, "box", "[0, 0, 0]", "[200, 0.5, 200]"),
               "[0, 10, 0]", "[60, 0, 0]", "[70, 20, 0]"));
    frame();
    EXPECT_TRUE(renderer->stats().shadowStaticDrawn);
    SceneObject* camera = rt.find("Cam");
    camera->setPosition({0.5f, 10, 0.5f});
    frame();
    EXPECT_FALSE(renderer->stats().shadowStaticDrawn) << "half a metre is less than a step";
    camera->setPosition({0, 10, 30});
    frame();
    EXPECT_TRUE(renderer->stats().shadowStaticDrawn) << "thirty metres is several";
}

// Faces turned from the eye are left out of the draw without changing a pixel: a street of
// static shapes, some turned at odd angles, and one of single (moving) shapes, some stretched,
// seen from inside them and from above.
TEST_F(OffscreenRender, StaticFacesTurnedFromTheEyeAreLeftOutWithTheSamePicture) {
    std::string objects =
        box("Ground", "[0, -1, 0]", "[0.4, 0.5, 0.4]", true, "box", "[0, 0, 0]", "[40, 0.5, 40]");
    const char* meshes[] = {"box", "sphere", "cylinder", "bevelbox", "wedge", "arch"};
    for (int i = 0; i < 12; ++i) {
        std::string at =
            "[" + std::to_string(-6 + (i % 6) * 2.5) + ", 0, " + std::to_string(2 + (i / 6) * 4) + "]";
        std::string turn = "[0, " + std::to_string(i * 29) + ", 0]";
        objects += "," + box("S" + std::to_string(i), at, "[0.7, 0.6, 0.3]", true, meshes[i % 6], turn,
                             "[1.5, 1.5, 1.5]");
    }
    for (int i = 0; i < 12; ++i) {
        std::string at =
            "[" + std::to_string(-6 + (i % 6) * 2.5) + ", 0.5, " + std::to_string(-2 - (i / 6) * 4) + "]";
        std::string turn = "[" + std::to_string(i * 11) + ", " + std::to_string(i * 37) + ", 0]";
        objects += "," + box("M" + std::to_string(i), at, "[0.3, 0.6, 0.7]", false, meshes[i % 6], turn,
                             i % 2 ? "[1.2, 1.9, 0.8]" : "[1.4, 1.4, 1.4]");
    }
    long long outside = 0;
    for (const auto& view : {std::pair<std::string, std::string>{"[0, 1, -4]", "[5, 10, 0]"},
                             {"[-2, 12, -6]", "[55, 20, 0]"},
                             {"[1, 0.5, 4]", "[0, 160, 0]"},
                             {"[0, 1.5, -12]", "[5, 0, 0]"}}) {
        SCOPED_TRACE("eye " + view.first);
        load(scene(objects, view.first, view.second, "[50, 30, 0]"));
        renderer->setCullTurnedAwayFaces(false);
        FrameImage all = frame();
        EXPECT_EQ(renderer->stats().trianglesTurnedAway, 0);
        renderer->setCullTurnedAwayFaces(true);
        FrameImage some = frame();
        EXPECT_GT(renderer->stats().trianglesTurnedAway, 100);
        outside += renderer->stats().trianglesOutside;
        EXPECT_EQ(pixelsApart(all, some), 0);
    }
    EXPECT_GT(outside, 0) << "some view cuts through the street with runs outside it";
}

// Static runs and single meshes wholly behind a wall and a facade are left out of the draw,
// and what is only partly behind them, or seen past their ends, stays: the picture is the same.
TEST_F(OffscreenRender, WhatLiesWhollyBehindWallsIsLeftOutAndThePictureStaysTheSame) {
    std::string objects =
        box("Ground", "[0, -1, 0]", "[0.4, 0.5, 0.4]", true, "box", "[0, 0, 0]", "[60, 0.5, 80]") + "," +
        box("Wall", "[-2, 1.5, 8]", "[0.8, 0.8, 0.8]", true, "box", "[0, 0, 0]", "[14, 5, 0.5]") + "," +
        // A one-sided facade turned to the eye, as the city's buildings are made.
        box("Facade", "[9, 2, 10]", "[0.6, 0.6, 0.7]", true, "quad", "[0, 180, 0]", "[8, 6, 1]");
    for (int i = 0; i < 12; ++i) {
        std::string at =
            "[" + std::to_string(-12 + i * 2.5f) + ", 0, " + std::to_string(14 + (i % 4) * 3) + "]";
        objects += "," + box("Behind" + std::to_string(i), at, "[0.7, 0.3, 0.2]", i % 3 != 0,
                             i % 2 == 0 ? "box" : "sphere", "[0, " + std::to_string(i * 17) + ", 0]");
    }
    objects += "," + box("Tall", "[-4, 4, 20]", "[0.2, 0.6, 0.3]", true, "box", "[0, 0, 0]", "[2, 12, 2]");
    load(scene(objects, "[0, 1, -6]", "[0, 0, 0]", "[50, 30, 0]"));
    for (int level : {2, 3}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        Quality::setLevel(level);
        renderer->setCullHidden(false);
        FrameImage all = frame();
        EXPECT_EQ(renderer->stats().trianglesHidden, 0);
        EXPECT_EQ(renderer->stats().meshesHidden, 0);
        renderer->setCullHidden(true);
        FrameImage some = frame();
        EXPECT_GT(renderer->stats().trianglesHidden, 0);
        EXPECT_GT(renderer->stats().meshesHidden, 0);
        EXPECT_EQ(pixelsApart(all, some), 0);
    }
}

// Static faces turned from the sun are drawn without the shadow map: the same picture, with
// the shadows the boxes cast on the ground and on each other's sunlit sides still there.
TEST_F(OffscreenRender, FacesTurnedFromTheSunDrawTheSameWithoutTheShadowMap) {
    std::string objects =
        box("Ground", "[0, -1, 0]", "[0.4, 0.5, 0.4]", true, "box", "[0, 0, 0]", "[40, 0.5, 40]");
    for (int i = 0; i < 8; ++i) {
        std::string at = "[" + std::to_string(-5 + i * 1.5f) + ", " + std::to_string(i % 3) + ", " +
                         std::to_string(2 + (i % 3) * 2) + "]";
        objects += "," + box("S" + std::to_string(i), at, "[0.7, 0.6, 0.3]", i % 4 != 3,
                             i % 4 == 1 ? "sphere" : "box", "[0, " + std::to_string(i * 23) + ", 0]",
                             i % 2 == 0 ? "[1, 3, 1]" : "[2, 1, 1.5]");
    }
    load(scene(objects, "[0, 2, -5]", "[12, 0, 0]", "[40, 60, 0]"));
    for (int level : {3, 5}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        Quality::setLevel(level);
        renderer->setUnshadowedDarkSide(false);
        FrameImage shadowed = frame();
        EXPECT_EQ(renderer->stats().trianglesUnshadowed, 0);
        renderer->setUnshadowedDarkSide(true);
        FrameImage dark = frame();
        EXPECT_GT(renderer->stats().trianglesUnshadowed, 0);
        EXPECT_EQ(pixelsApart(shadowed, dark), 0);
    }
    Quality::setLevel(2);
}

// A software rasterizer's window gets the opaque pass in two halves: the tiles of the first are
// stored and loaded again for the second, and the picture must not change, with shadows too.
TEST_F(OffscreenRender, OpaquePassHandedOverInTwoHalvesDrawsTheSamePicture) {
    std::string objects =
        box("Ground", "[0, -1, 0]", "[0.4, 0.5, 0.4]", true, "box", "[0, 0, 0]", "[40, 0.5, 40]");
    for (int i = 0; i < 8; ++i) {
        std::string at = "[" + std::to_string(-4 + i) + ", 0, " + std::to_string(1 + (i % 3) * 2) + "]";
        objects += "," + box("S" + std::to_string(i), at, "[0.7, 0.6, 0.3]", i % 2 == 0,
                             i % 3 == 0 ? "sphere" : "box", "[0, " + std::to_string(i * 23) + ", 0]");
    }
    load(scene(objects, "[0, 1, -4]", "[5, 10, 0]", "[50, 30, 0]"));
    for (int level : {2, 3}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        Quality::setLevel(level);
        renderer->setSplitOpaquePass(false);
        FrameImage whole = frame();
        EXPECT_FALSE(renderer->stats().opaqueSplit);
        renderer->setSplitOpaquePass(true);
        FrameImage halves = frame();
        EXPECT_TRUE(renderer->stats().opaqueSplit);
        EXPECT_EQ(pixelsApart(whole, halves), 0);
    }
    renderer->setSplitOpaquePass(false);
}

TEST_F(OffscreenRender, QualityLevelsSetResolutionAndAntiAliasingAtOnce) {
    load(scene(box("Box", "[0, 0, 0]", "[0.8, 0.2, 0.2]")));
    struct Case {
        int level, width, samples;
        bool filter;   // anti-aliased by the edge filter
        bool software; // the case as a software rasterizer runs it (else as a GPU)
        int shadowMap; // texels across
    };
    for (Case c :
         {Case{0, kW / 2, 0, false, true, 0}, Case{1, kW * 3 / 4, 0, false, true, 0},
          Case{2, kW, 0, false, true, 0}, Case{3, kW, 0, false, true, 1024}, Case{4, kW, 0, true, true, 1024},
          Case{5, kW, 0, true, true, 1536}, Case{1, kW * 3 / 4, 0, false, false, 0},
          Case{2, kW, 0, true, false, 0}, Case{3, kW, 0, true, false, 1024},
          Case{4, kW, 2, false, false, 2048}, Case{5, kW, 4, false, false, 2048}}) {
        renderer->setEdgeFilterForMsaa(c.software);
        Quality::setLevel(c.level);
        FrameImage img = frame();
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.software ? " (software)" : " (GPU)"));
        EXPECT_EQ(renderer->stats().sceneWidth, c.width);
        EXPECT_EQ(renderer->stats().samples, c.samples);
        EXPECT_EQ(renderer->stats().edgeFilter, c.filter);
        EXPECT_EQ(renderer->stats().shadowMapSize, c.shadowMap);
        EXPECT_EQ(img.width, kW) << "the frame itself stays at the window size";
        EXPECT_NEAR(channel(img, kCx, kCy, 0), 143, 4);
    }
}

TEST_F(OffscreenRender, EdgeFilterSoftensStairStepsAndLeavesFlatAreasAlone) {
    // A box turned 30 degrees: its left and right outlines are slanted stair steps. Another
    // reaches over a corner of the view, its outlines running into the frame's edges.
    load(scene(box("Box", "[0, 0, 0]", "[1, 1, 1]", false, "box", "[0, 0, 30]", "[2.4, 2.4, 2.4]") + "," +
               box("Corner", "[4.2, 2.4, 0]", "[0.9, 0.6, 0.3]", false, "box", "[0, 0, 20]", "[3, 3, 3]")));
    renderer->setEdgeFilterForMsaa(true);
    auto inBetween = [](const FrameImage& img) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int r = channel(img, x, y, 0);
                n += r > 20 && r < 150; // neither the black clear nor the lit face (about 178)
            }
        return n;
    };
    Quality::setLevel(3);
    FrameImage hard = frame();
    EXPECT_FALSE(renderer->stats().edgeFilter);
    Quality::setLevel(4);
    // Magenta in the window first: every pixel of the filtered frame must be written.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    FrameImage soft = frame();
    EXPECT_TRUE(renderer->stats().edgeFilter);
    EXPECT_GT(inBetween(soft), inBetween(hard) + 40) << "the outline gains blended pixels";
    EXPECT_EQ(channel(soft, kCx, kCy, 0), channel(hard, kCx, kCy, 0)) << "inside the face nothing changes";
    EXPECT_EQ(channel(soft, 3, 3, 0), 0);

    // Pixel for pixel, the filtered frame is the filter worked out on the unfiltered one (the
    // same scene at level 3), and the outermost rows and columns are the scene's own.
    auto expected = [&](int x, int y, int c) {
        if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) return static_cast<float>(channel(hard, x, y, c));
        auto v = [&](int dx, int dy, int ch) {
            return static_cast<float>(channel(hard, x + dx, y + dy, ch)) / 255.0f;
        };
        float across = std::fabs(v(0, 1, 0) + v(0, -1, 0) - 2 * v(0, 0, 0)) +
                       std::fabs(v(0, 1, 1) + v(0, -1, 1) - 2 * v(0, 0, 1));
        float along = std::fabs(v(1, 0, 0) + v(-1, 0, 0) - 2 * v(0, 0, 0)) +
                      std::fabs(v(1, 0, 1) + v(-1, 0, 1) - 2 * v(0, 0, 1));
        float pair = across > along ? v(0, 1, c) + v(0, -1, c) : v(1, 0, c) + v(-1, 0, c);
        float k = std::clamp((std::max(across, along) - 0.1f) * 0.8f, 0.0f, 0.5f);
        return 255 * (v(0, 0, c) + (pair * 0.5f - v(0, 0, c)) * k);
    };
    int off = 0, edgeOff = 0, changedEdge = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
            for (int c = 0; c < 3; ++c) {
                bool wrong = std::fabs(channel(soft, x, y, c) - expected(x, y, c)) > 1.5f;
                off += wrong;
                edgeOff += wrong && edge;
            }
            changedEdge += edge && channel(hard, x, y, 0) != 0;
        }
    EXPECT_GT(changedEdge, 20) << "the corner box reaches the frame's edges";
    EXPECT_EQ(edgeOff, 0) << "the outermost rows and columns";
    EXPECT_LE(off, 3) << "of " << kW * kH * 3 << " channels";
}

TEST_F(OffscreenRender, ScreenshotWritesAPngOfTheLastFrame) {
    load(scene(box("Box", "[0, 0, 0]", "[0.8, 0.2, 0.2]")));
    std::string path = ::testing::TempDir() + "curbside-shot-" + std::to_string(::getpid()) + ".png";
    EXPECT_FALSE(renderer->screenshot(path)) << "nothing drawn yet";
    FrameImage drawn = frame();
    display->present();
    EXPECT_EQ(renderer->capture().rgba, drawn.rgba) << "presenting keeps the frame for a later screenshot";
    ASSERT_TRUE(renderer->screenshot(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
}

TEST_F(OffscreenRender, FogFadesFarSurfacesAndTheSkyRunsFromHorizonToTop) {
    std::string settings =
        R"({"name": "Sky", "components": [{"type": "RenderSettings", "fog": true, "fogStart": 20,
        "fogEnd": 60, "fogColor": [0, 1, 0], "skyTop": [0, 0, 1], "skyHorizon": [1, 0, 0]}]})";
    std::string objs =
        settings + "," + box("Near", "[-1.2, 0, 5]", "[1, 1, 1]", false, "box", "[0, 0, 0]", "[1, 1, 1]") +
        "," + box("Far", "[12, 0, 100]", "[1, 1, 1]", false, "box", "[0, 0, 0]", "[10, 10, 10]");
    load(scene(objs, "[0, 0, 0]", "[-20, 0, 0]"));
    FrameImage img = frame();
    // Looking 20 degrees up: the bottom of the view is near the horizon, the top is higher.
    const uint8_t* top = img.at(kCx, 1);
    const uint8_t* low = img.at(5, kH - 2);
    EXPECT_GT(top[2] - top[0], low[2] - low[0]) << "bluer toward the top";
    EXPECT_GT(low[0], 60) << "red toward the horizon";
    // The near box keeps its own colour; the far one, past the fog's end, is all fog.
    Vec4 nearClip =
        makeView({0, 0, 0}, Quat::fromEuler({-20, 0, 0}), 60, float(kW) / kH, 0.3f, 1000).viewProjection *
        Vec4({-1.2f, 0, 5}, 1);
    int nx = static_cast<int>((nearClip.x / nearClip.w * 0.5f + 0.5f) * kW);
    int ny = static_cast<int>((0.5f - nearClip.y / nearClip.w * 0.5f) * kH);
    EXPECT_GT(channel(img, nx, ny, 0), 120);
    Vec4 farClip =
        makeView({0, 0, 0}, Quat::fromEuler({-20, 0, 0}), 60, float(kW) / kH, 0.3f, 1000).viewProjection *
        Vec4({12, 0, 100}, 1);
    int fx = static_cast<int>((farClip.x / farClip.w * 0.5f + 0.5f) * kW);
    int fy = static_cast<int>((0.5f - farClip.y / farClip.w * 0.5f) * kH);
    EXPECT_EQ(channel(img, fx, fy, 1), 255);
    EXPECT_EQ(channel(img, fx, fy, 0), 0);
}
