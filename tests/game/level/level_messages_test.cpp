// One message at a time in the level: the wrong-way hint, warnings giving way and coming back,
// and the HUD hidden under full-screen pages.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/touch_controls.h"
#include "game/level/level_messages.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {
LevelMessages& messages(GameHarness& g) {
    return *g.rt().findPath("Messages")->getComponent<LevelMessages>();
}
std::string messageText(GameHarness& g) {
    return g.rt().findPath("Messages/MessagePanel/MessageLabel")->getComponent<eng::Label>()->text;
}
float imageAlpha(eng::SceneObject* o) {
    return o->getComponent<eng::Image>()->color.a;
}
bool canvasOn(GameHarness& g, const char* path) {
    return g.rt().findPath(path)->getComponent<eng::Canvas>()->enabled();
}
} // namespace

TEST(LevelMessages, TheWrongWaySpotSaysTurnAroundUntilTheCarLeaves) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    placeCarInSpot(game, /*rightWay=*/false);
    ASSERT_GE(game.runUntil([&] { return messages(game).shown() == LevelMessages::Shown::WrongWay; }, 120),
              0);
    EXPECT_EQ(messageText(game), "Turn around: park facing the arrow");
    EXPECT_TRUE(game.rt().findPath("Messages/MessagePanel")->activeSelf());
    // Driven away from the spot, the hint goes (the spot stays yellow).
    eng::Vec3 c = spotCentre(game);
    playerCar()->object().teleport({c.x + 15, 0.6f, c.z}, playerCar()->object().rotation());
    game.frames(3);
    EXPECT_EQ(messageText(game), "");
    EXPECT_FALSE(game.rt().findPath("Messages/MessagePanel")->activeSelf());
}

TEST(LevelMessages, WarningsGiveWayToWhatMattersMoreAndComeBack) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    Parking& p = parking();
    // The start hint is up first.
    game.frames(40);
    EXPECT_EQ(messages(game).shown(), LevelMessages::Shown::StartHint);
    // Ten seconds left: the warning scales in once the start hint has gone.
    p.Countdowntime = 11;
    ASSERT_GE(game.runUntil([&] { return messages(game).shown() == LevelMessages::Shown::TenSeconds; }, 600),
              0);
    EXPECT_EQ(imageAlpha(p.Help[9]), 1);
    // A hit: the hit warning replaces it, and the ten-seconds warning comes back after it.
    p.Help[8]->setLocalScale({0.8f, 0.8f, 1});
    game.frames(1);
    EXPECT_EQ(messages(game).shown(), LevelMessages::Shown::Hit);
    EXPECT_EQ(imageAlpha(p.Help[9]), 0);
    EXPECT_EQ(imageAlpha(p.Help[8]), 1);
    p.Help[8]->setLocalScale({0, 0, 1});
    game.frames(1);
    EXPECT_EQ(messages(game).shown(), LevelMessages::Shown::TenSeconds);
    EXPECT_EQ(imageAlpha(p.Help[9]), 1);
    // Counting in stops the clock: the warning of the clock goes while the car holds still.
    placeCarInSpot(game);
    ASSERT_GE(game.runUntil([&] { return messages(game).shown() == LevelMessages::Shown::CountingIn; }, 120),
              0);
    EXPECT_TRUE(canvasOn(game, "WaitCanvas"));
    EXPECT_EQ(imageAlpha(p.Help[9]), 0);
    ASSERT_GE(game.runUntil([&] { return messages(game).shown() == LevelMessages::Shown::Parked; }, 120), 0);
    ASSERT_GE(game.runUntil([&] { return messages(game).shown() == LevelMessages::Shown::Ending; }, 300), 0);
}

TEST(LevelMessages, TheHudHidesUnderThePauseAndResultPages) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    game.frames(2);
    EXPECT_TRUE(canvasOn(game, "HUD"));
    eng::Input::setKey("Escape", true);
    game.frames(1);
    eng::Input::setKey("Escape", false);
    game.frames(1);
    EXPECT_FALSE(canvasOn(game, "HUD"));
    EXPECT_FALSE(canvasOn(game, "Hints"));
    eng::Input::setKey("Escape", true);
    game.frames(1);
    eng::Input::setKey("Escape", false);
    game.frames(1);
    EXPECT_TRUE(canvasOn(game, "HUD"));
    placeCarInSpot(game);
    ASSERT_GE(game.runUntil([&] { return parking().lvlcomplete->activeInHierarchy(); }, 400), 0);
    game.frames(1);
    EXPECT_FALSE(canvasOn(game, "HUD"));
    EXPECT_FALSE(playerCar()->touchControls()->visible());
}
