// Every level entered as from the menu: the spot, the markings, the props, the city set, the
// car's start, the countdown; and the level progress after a win.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
// What one level must look like once entered. Yaws are in degrees and the countdown in seconds.
// The y of carStart is never compared, so the zeros there say nothing about the car's height.
struct Row {
    int level;
    float spotYaw;
    eng::Vec3 carStart;
    float carYaw;
    float countdown;
};
const Row kRows[] = {
    {1, 90, {985.35f, 0, 493.11f}, 270, 45},        {2, 90, {985.35f, 0, 493.11f}, 270, 45},
    {3, 270, {985.35f, 0, 493.11f}, 270, 45},       {4, 90, {968.64f, 0, 497.11f}, 270, 45},
    {5, 90, {968.64f, 0, 497.11f}, 270, 45},        {6, 270, {968.64f, 0, 497.11f}, 270, 60},
    {7, 90, {943.02f, 0, 572}, 90, 60},             {8, 90, {943.02f, 0, 518.6917f}, 90, 90},
    {9, 180, {976.76f, 0, 518.6917f}, 90, 90},      {10, 270, {985.35f, 0, 493.11f}, 270, 90},
    {11, 270, {1022.39f, 0, 553.6917f}, 180, 150},  {12, 270, {1022.39f, 0, 553.6917f}, 180, 150},
    {13, 0, {966.8f, 0, 552.6917f}, 180, 150},      {14, 0, {966.8f, 0, 552.6917f}, 180, 150},
    {15, 180, {1022.39f, 0, 553.6917f}, 180, 150},
};

// Brings an angle into one turn so that equal headings compare equal. fmod keeps the sign of its
// input, hence the second step: -90 stays -90 and then becomes 270, while 450 becomes 90 at once.
float wrap(float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
}
} // namespace

TEST(LevelLayout, EveryLevelLaysOutAsItsRowSays) {
    for (const Row& r : kRows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        GameHarness game;
        // Cycles the ten cars over the fifteen levels: level 10 takes car 10, level 11 wraps to
        // car 1 and level 15 takes car 5, so every car is used at least once.
        int car = (r.level - 1) % 10 + 1;
        enterLevel(game, r.level, car);
        auto& rt = game.rt();
        game.frames(2);
        eng::SceneObject* set = rt.findPath("parkingset");
        // The expected place comes from the scene's own anchor for this level, which is why the
        // row holds only the spot's yaw.
        eng::Vec3 anchor = rt.findPath("Anchors/parkingposs" + std::to_string(r.level))->position();
        EXPECT_NEAR(set->position().x, anchor.x, 1e-3);
        EXPECT_NEAR(set->position().z, anchor.z, 1e-3);
        EXPECT_NEAR(wrap(set->euler().y), wrap(r.spotYaw), 0.01);
        // Checks all fifteen prop sets, so one left on from another level fails as surely as a
        // missing one.
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(rt.findPath("level" + std::to_string(n) + "props")->activeSelf(), n == r.level) << n;
        EXPECT_EQ(rt.findPath("CitySet1")->activeSelf(), r.level <= 10);
        EXPECT_EQ(rt.findPath("CitySet2")->activeSelf(), r.level > 10);
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(rt.findPath("car" + std::to_string(n))->activeSelf(), n == car);
        eng::SceneObject& c = playerCar()->object();
        EXPECT_NEAR(c.position().x, r.carStart.x, 0.05);
        EXPECT_NEAR(c.position().z, r.carStart.z, 0.05);
        EXPECT_NEAR(wrap(c.euler().y), wrap(r.carYaw), 0.5);
        // Only two frames have run, so the clock must still hold its full starting value.
        EXPECT_EQ(parking().Countdowntime, r.countdown);
        game.frames(60);
        EXPECT_TRUE(playerCar()->engineRunning); // 0.11 s after the scene started
    }
}

TEST(LevelLayout, MarkingsFollowTheirRows) {
    auto texture = [](GameHarness& g, const char* o) {
        return g.rt().findPath(o)->getComponent<eng::MeshRenderer>()->texture();
    };
    {
        GameHarness game;
        enterLevel(game, 3);
        game.frames(2);
        EXPECT_EQ(texture(game, "parkingroot1"), "parkroot3");
        EXPECT_EQ(texture(game, "parkingroot2"), "parkroot4");
        eng::Vec3 p = game.rt().findPath("parkingroot2")->position();
        EXPECT_NEAR(p.x, 977.72f, 1e-3);
        EXPECT_NEAR(p.y, -0.19f, 1e-3);
        EXPECT_NEAR(p.z, 504.0f, 1e-3);
    }
    {
        GameHarness game;
        enterLevel(game, 11);
        // Taken before the two frames run, so a move made during them would show up in the
        // comparison.
        eng::Vec3 before = game.rt().findPath("parkingroot1")->position();
        game.frames(2);
        EXPECT_EQ(game.rt().findPath("parkingroot1")->position(), before); // left as authored
        EXPECT_EQ(texture(game, "parkingroot1"), "parkrootempty");
    }
}

TEST(LevelLayout, StagePageKeepsTheCarStandingUnderTheOrbitCamera) {
    GameHarness game;
    // Level 5 with car 7, the stage page open and 5 as the highest level reached.
    enterLevel(game, 5, 7, /*stagePopup=*/true, 5);
    // Ten seconds at 60 frames a second, far beyond the 0.11 s after which a level without the
    // page has its engine running.
    game.frames(600);
    EXPECT_TRUE(game.rt().findPath("car7")->activeSelf());
    EXPECT_FALSE(playerCar()->engineRunning);
    EXPECT_TRUE(eng::CameraManager::current()->orbiting());
    EXPECT_EQ(parking().Countdowntime, 45); // no countdown runs
}

TEST(LevelProgress, WinningRaisesTheCurrentLevelAndSavesOnlyTheHighest) {
    struct Case {
        int level, highest, nextLevel, savedLevel;
    };
    // Winning level 5 at the frontier raises both numbers to 6. Replaying level 3 with 5 reached
    // moves the current level to 4 but leaves 5 saved. Winning level 15 gives 16, one past the
    // last row of the table.
    const Case cases[] = {{5, 5, 6, 6}, {3, 5, 4, 5}, {15, 15, 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameHarness game;
        enterLevel(game, c.level, 1, false, c.highest);
        runUntilDriving(game);
        placeCarInSpot(game);
        // A negative result means the car had not parked within 200 frames; stopping here keeps
        // the progress checks from running without a win.
        ASSERT_GE(game.runUntil([] { return Parking::parked; }, 200), 0);
        game.frames(10);
        EXPECT_EQ(Menu::mee->currentlevel, c.nextLevel);
        EXPECT_EQ(game.prefs().getInt("LevelNumber"), c.savedLevel);
    }
}
