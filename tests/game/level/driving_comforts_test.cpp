// The desktop keys, the driving views and the on-screen wheel and pedals in the real level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/automation/state_dump.h"
#include "engine/core/quit_request.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {

/// Presses KEY for one frame, as a player's key press would arrive between frames.
void tapKey(GameHarness& g, const char* key) {
    eng::Input::setKey(key, true);
    g.frames(1);
    eng::Input::setKey(key, false);
    g.frames(1);
}

bool pausePageOn(GameHarness& g) {
    return g.rt().findPath("PausePage")->getComponent<eng::Canvas>()->enabled();
}

std::map<std::string, nlohmann::json> dumpedObjects(GameHarness& g) {
    std::map<std::string, nlohmann::json> out;
    nlohmann::json dump = eng::dumpState(g.rt());
    for (auto& o : dump["objects"])
        out[o["path"]] = o;
    return out;
}

void press(GameHarness& g, const std::string& path) {
    eng::SceneObject* o = g.rt().findPath(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<eng::Button>()->press()) << path;
}

} // namespace

TEST(DesktopKeys, EscapePAndStartPauseAndResumeWithTheTimeScale) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    game.frames(30);
    for (const char* key : {"Escape", "P", "Gamepad start"}) {
        tapKey(game, key);
        EXPECT_TRUE(pausePageOn(game)) << key;
        EXPECT_EQ(game.rt().time().timeScale, 0) << key;
        EXPECT_FALSE(playerCar()->steeringWheelControl) << key;
        tapKey(game, key);
        EXPECT_FALSE(pausePageOn(game)) << key;
        EXPECT_EQ(game.rt().time().timeScale, 1) << key;
        EXPECT_TRUE(playerCar()->steeringWheelControl) << key;
    }
}

TEST(DesktopKeys, PauseKeysKeepThePauseButtonsGuards) {
    {
        GameHarness game; // the stage page is open: no pausing
        enterLevel(game, 3, 1, /*stagePopup=*/true);
        game.frames(30);
        tapKey(game, "Escape");
        EXPECT_FALSE(pausePageOn(game));
        EXPECT_EQ(game.rt().time().timeScale, 1);
        tapKey(game, "R"); // nor a restart
        EXPECT_EQ(game.sceneName(), "CityGame");
        game.frames(5);
        EXPECT_EQ(game.sceneName(), "CityGame");
    }
    {
        GameHarness game; // the level has ended
        enterLevel(game, 3);
        ASSERT_GE(runUntilDriving(game), 0);
        placeCarInSpot(game);
        ASSERT_GE(game.runUntil([] { return Parking::mee->nextlvl; }, 600), 0);
        tapKey(game, "P");
        EXPECT_FALSE(pausePageOn(game));
        EXPECT_EQ(game.rt().time().timeScale, 1);
    }
}

TEST(DesktopKeys, RRestartsTheLevelByTheRestartRoad) {
    GameHarness game;
    enterLevel(game, 6);
    ASSERT_GE(runUntilDriving(game), 0);
    tapKey(game, "R");
    EXPECT_EQ(game.sceneName(), "Loading");
    ASSERT_GE(game.runUntilScene("CityGame"), 0);
    ASSERT_GE(runUntilDriving(game), 0); // the same level again, without the stage page
    EXPECT_FALSE(game.rt().findPath("StagePage")->getComponent<eng::Canvas>()->enabled());
    EXPECT_GE(game.runUntil([] { return timeLabel() == "59"; }, 120), 0); // level 6 counts from 60
    // Also from the pause page.
    tapKey(game, "Escape");
    tapKey(game, "R");
    EXPECT_EQ(game.rt().time().timeScale, 1);
    EXPECT_EQ(game.sceneName(), "Loading");
}

TEST(DrivingViews, CAndTheViewButtonCycleViewsThatSurviveARestartOfTheGame) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    game.frames(60);
    auto* cm = eng::CameraManager::current();
    eng::SceneObject* cam = game.rt().findPath("MainCamera");
    eng::SceneObject& car = playerCar()->object();
    EXPECT_EQ(cm->view, 0);
    float chaseHeight = cam->position().y - car.position().y;
    tapKey(game, "C");
    game.frames(2);
    EXPECT_EQ(cm->view, 1);
    EXPECT_EQ(game.prefs().getInt("CameraView"), 1);
    // Top-down: high over the car, looking steeply down.
    EXPECT_GT(cam->position().y - car.position().y, chaseHeight + 8);
    EXPECT_LT(cam->forward().y, -0.9f);
    press(game, "HUD/ViewBTN");
    game.frames(2);
    EXPECT_EQ(cm->view, 2);
    // Bumper: low, at the car's nose, looking ahead.
    eng::Vec3 fromCar = cam->position() - car.position();
    EXPECT_LT(fromCar.y, 1.0f);
    EXPECT_GT(eng::dot(fromCar, car.forward()), 1.5f);
    EXPECT_GT(eng::dot(cam->forward(), car.forward()), 0.9f);
    EXPECT_EQ(game.prefs().getInt("CameraView"), 2);
    tapKey(game, "C");
    EXPECT_EQ(cm->view, 0);
    tapKey(game, "C");
    EXPECT_EQ(game.prefs().getInt("CameraView"), 1);

    // The ending still swings to the orbit camera whatever the view.
    placeCarInSpot(game);
    ASSERT_GE(game.runUntil([] { return Parking::mee->nextlvl; }, 600), 0);
    game.frames(30);
    EXPECT_TRUE(eng::CameraManager::current()->orbiting());

    // A new start of the game keeps the chosen view.
    std::string path = game.prefsPath();
    game.restart();
    enterLevel(game, 4);
    ASSERT_GE(runUntilDriving(game), 0);
    EXPECT_EQ(eng::CameraManager::current()->view, 1);
}

TEST(OnScreenControls, TheWheelAndPedalsFollowTheKeysAndTheGamepad) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    game.frames(10);
    auto objs = dumpedObjects(game);
    ASSERT_TRUE(objs.count("TouchControls/SteeringWheel"));
    EXPECT_NEAR(objs["TouchControls/SteeringWheel"]["euler"][2].get<double>(), 0, 0.5);
    eng::Input::setKey("Right", true);
    eng::Input::setKey("Up", true);
    game.frames(8);
    objs = dumpedObjects(game);
    // Turned clockwise on screen (negative z) as far as the keys have wound the steering, the
    // gas pedal pressed, the brake not.
    double wheel = std::remainder(objs["TouchControls/SteeringWheel"]["euler"][2].get<double>(), 360.0);
    EXPECT_LT(wheel, -20);
    EXPECT_NEAR(wheel, -playerCar()->lastControls().steer * 180, 10);
    EXPECT_LT(objs["TouchControls/GasPedal"]["scale"][0].get<double>(), 0.95);
    EXPECT_NEAR(objs["TouchControls/BrakePedal"]["scale"][0].get<double>(), 1, 1e-4);
    eng::Input::setKey("Right", false);
    eng::Input::setKey("Up", false);
    game.frames(30);
    objs = dumpedObjects(game);
    EXPECT_NEAR(std::remainder(objs["TouchControls/SteeringWheel"]["euler"][2].get<double>(), 360.0), 0, 0.5);
    EXPECT_NEAR(objs["TouchControls/GasPedal"]["scale"][0].get<double>(), 1, 1e-4);
    // A half stick to the left turns the wheel half a turn the other way; the left trigger brakes.
    eng::Input::setGamepadAxis("Stick X", -0.5f);
    eng::Input::setGamepadAxis("Left Trigger", 1);
    game.frames(5);
    objs = dumpedObjects(game);
    EXPECT_NEAR(std::remainder(objs["TouchControls/SteeringWheel"]["euler"][2].get<double>(), 360.0), 90, 2);
    EXPECT_LT(objs["TouchControls/BrakePedal"]["scale"][0].get<double>(), 0.95);
    eng::Input::setGamepadAxis("Stick X", 0);
    eng::Input::setGamepadAxis("Left Trigger", 0);
}

TEST(QuitButton, ThePausePageQuitButtonEndsTheGame) {
    GameHarness game;
    enterLevel(game, 3);
    ASSERT_GE(runUntilDriving(game), 0);
    tapKey(game, "Escape");
    EXPECT_TRUE(game.session().running());
    press(game, "PausePage/pausequit");
    EXPECT_FALSE(game.session().running());
    eng::QuitRequest::clear();
}

TEST(QuitButton, TheMenuQuitButtonSitsInTheTopStripAndEndsTheGame) {
    GameHarness game;
    game.prefs().setString("tutorialmode", "true");
    game.start();
    ASSERT_GE(game.runUntilScene("Menu"), 0);
    game.frames(120);
    press(game, "MenuUI/TapPage/taptoplay");
    game.frames(120); // the menu page's strips are in
    eng::SceneObject* quit = game.rt().findPath("MenuUI/MenuPage/MenuQuit");
    ASSERT_TRUE(quit);
    // On screen, in the top strip's left area (the UI camera sees about y -1.2 .. 7.2).
    EXPECT_NEAR(quit->position().y, 6.6f, 0.15f);
    EXPECT_LT(quit->position().x, -3.5f);
    EXPECT_TRUE(game.session().running());
    press(game, "MenuUI/MenuPage/MenuQuit");
    EXPECT_FALSE(game.session().running());
    eng::QuitRequest::clear();
}

TEST(GamepadDriving, TheStickAndTriggersParkLevelOneOnTheLine) {
    GameHarness game;
    enterLevel(game, 1);
    ASSERT_GE(runUntilDriving(game), 0);
    eng::Vec3 spot = spotCentre(game);
    float lineYaw = parkedYaw(game); // 270: the car parks facing -x, its right-hand side +z
    eng::CarController& car = *playerCar();
    auto heading = [&] { return std::remainder(car.object().euler().y - lineYaw, 360.0f); };
    // A driver's hands on the pad at walking pace: aim back at the bay's centre line, then
    // brake on the mark.
    eng::Input::setKey("Gamepad leftshoulder", true);
    bool braking = false;
    for (int i = 0; i < 60 * 20 && !Parking::parked; ++i) {
        eng::Vec3 p = car.object().position();
        float lateral = p.z - spot.z;
        float wantHeading = -std::clamp(lateral * 25.0f, -20.0f, 20.0f);
        eng::Input::setGamepadAxis("Stick X", std::clamp((wantHeading - heading()) * 0.08f, -1.0f, 1.0f));
        braking = braking || p.x < spot.x + 0.2f;
        eng::Input::setGamepadAxis("Right Trigger", braking ? 0.0f : 0.7f);
        eng::Input::setGamepadAxis("Left Trigger", braking && car.forwardSpeed() > 0.05f ? 1.0f : 0.0f);
        game.frames(1);
    }
    eng::Input::reset();
    EXPECT_TRUE(Parking::parked);
    EXPECT_NEAR(car.object().position().z, spot.z, 0.1f);
    EXPECT_NEAR(heading(), 0, 2.0f);
}
