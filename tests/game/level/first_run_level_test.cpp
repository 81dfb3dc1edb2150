// Level 1 on the first-run road, reached from process start: the help page, the intro, the
// countdown, parking, the wrong way round, the time-out and the crash.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/crash.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
bool canvasOn(GameHarness& g, const char* path) {
    return g.rt().findPath(path)->getComponent<eng::Canvas>()->enabled();
}
std::string spotTexture(GameHarness& g) {
    return g.rt().findPath("parkingset/Parkplace")->getComponent<eng::MeshRenderer>()->texture();
}
} // namespace

TEST(FirstRunLevel, HelpPageIntroAndCountdownFrom45) {
    GameHarness game;
    enterFirstRun(game);
    EXPECT_TRUE(canvasOn(game, "ParkingHelp"));
    EXPECT_TRUE(canvasOn(game, "Helpblackbg"));
    EXPECT_TRUE(game.rt().findPath("car1")->activeSelf());
    for (int n = 2; n <= 10; ++n)
        EXPECT_FALSE(game.rt().findPath("car" + std::to_string(n))->activeSelf());
    EXPECT_EQ(timeLabel(), "45");
    game.frames(299);
    EXPECT_EQ(timeLabel(), "45");
    game.frames(1); // the first tick, 5 s after the scene started
    EXPECT_EQ(timeLabel(), "44");
    EXPECT_FALSE(playerCar()->engineRunning);
    EXPECT_TRUE(eng::CameraManager::current()->orbiting());
    // The help page goes at 10 s; the engine starts at 10.1 s and the chase camera takes over.
    EXPECT_EQ(runUntilDriving(game), 306);
    EXPECT_FALSE(canvasOn(game, "ParkingHelp"));
    EXPECT_FALSE(eng::CameraManager::current()->orbiting());
}

TEST(FirstRunLevel, CarInTheSpotCountsInAndParksOnThe51stFrame) {
    GameHarness game;
    enterFirstRun(game);
    runUntilDriving(game);
    placeCarInSpot(game);
    int first = game.runUntil([] { return parking().parkcount > 0; }, 30);
    ASSERT_GE(first, 0) << "the car never counted in";
    EXPECT_EQ(spotTexture(game), "bluepark");
    EXPECT_TRUE(canvasOn(game, "WaitCanvas"));
    float clock = parking().Countdowntime;
    EXPECT_EQ(game.runUntil([] { return Parking::parked; }, 100), 50);
    EXPECT_EQ(parking().Countdowntime, clock);
    EXPECT_TRUE(parking().nextlvl);
    EXPECT_FALSE(playerCar()->engineRunning);
    game.frames(60 * 3);
    EXPECT_EQ(parking().Countdowntime, clock); // the clock stopped for good
    EXPECT_EQ(game.prefs().getString("tutorialmode"), "true");
    EXPECT_EQ(spotTexture(game), "greenpark");
    EXPECT_TRUE(game.rt().findPath("lvlcomplete")->activeSelf());
    EXPECT_EQ(game.prefs().getInt("LevelNumber"), 2); // the result screen of the first-run win
}

TEST(FirstRunLevel, ACarFacingTheWrongWayNeverParks) {
    GameHarness game;
    enterFirstRun(game);
    runUntilDriving(game);
    placeCarInSpot(game, /*rightWay=*/false);
    game.frames(180);
    EXPECT_FALSE(Parking::parked);
    EXPECT_EQ(parking().parkcount, 0);
    EXPECT_EQ(spotTexture(game), "yellowpark");
    EXPECT_FALSE(canvasOn(game, "WaitCanvas"));
}

TEST(FirstRunLevel, TimeOutComesOneTickAfterTheLabelShowsZero) {
    GameHarness game;
    enterFirstRun(game);
    int n = game.runUntil([] { return timeLabel() == "0"; }, 60 * 60);
    EXPECT_EQ(n, 300 + 44 * 60);
    EXPECT_FALSE(parking().timeretrylvl);
    game.frames(59);
    EXPECT_FALSE(parking().timeretrylvl);
    game.frames(1);
    EXPECT_TRUE(parking().timeretrylvl);
    EXPECT_TRUE(game.rt().findPath("lvlcomplete")->activeSelf());
    EXPECT_EQ(game.prefs().getString("tutorialmode"), "true");
    EXPECT_TRUE(eng::CameraManager::current()->orbiting());
}

TEST(FirstRunLevel, ThirdObstacleHitEndsTheLevelAndAFourthChangesNothing) {
    GameHarness game;
    enterFirstRun(game);
    runUntilDriving(game);
    eng::SceneObject& car = playerCar()->object();
    eng::Vec3 start = car.position();
    // A bollard 4 m ahead of the car (it faces -x).
    auto& bollard = game.rt().activeScene()->createObject("TestBollard");
    bollard.setTag("obstacle");
    bollard.setPosition({start.x - 4.0f, 0.5f, start.z});
    bollard.addComponent<eng::BoxCollider>().size = {0.6f, 1.5f, 0.6f};
    eng::Quat facing = car.rotation();
    auto bump = [&] {
        car.teleport({start.x - 1.9f, start.y, start.z}, facing); // nose into the bollard
        game.frames(10);
        car.teleport(start, facing);
        game.frames(70); // clear of it for more than a second, so the next touch counts again
    };
    bump();
    EXPECT_EQ(crash::crashcount, 2);
    bump();
    EXPECT_EQ(crash::crashcount, 1);
    EXPECT_FALSE(parking().crashretrylvl);
    bump();
    EXPECT_EQ(crash::crashcount, 0);
    EXPECT_TRUE(parking().crashretrylvl);
    int vibrations = eng::Input::vibrationCount();
    bump();
    EXPECT_EQ(crash::crashcount, 0);
    EXPECT_EQ(eng::Input::vibrationCount(), vibrations);
    game.frames(60);
    EXPECT_TRUE(game.rt().findPath("lvlcomplete")->activeSelf());
    EXPECT_EQ(parking().Countdowntime, 0);
}
