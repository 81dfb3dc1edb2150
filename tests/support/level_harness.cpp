/*
 * Brings the level scene to a known state and drives the car in it. A test gets there either
 * directly through enterLevel or by the longer first-run road, usually waits with runUntilDriving,
 * and then places the car or steers it frame by frame. The helpers find the car, the parking logic
 * and the dashboard through the game's own statics, so they need a loaded level.
 */
#include "tests/support/level_harness.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/dashboard.h"
#include "game/level/parking.h"
#include "game/menu/menu.h"
#include "game/startup/startapp.h"

namespace curbside::test {

// Fills in what the menu would have left behind, then swaps the scene without calling start(). The
// preferences and the record come first so that they are in place when the level is built.
void enterLevel(GameHarness& game, int level, int car, bool stagePopup, int highest) {
    auto& prefs = game.prefs();
    prefs.setString("tutorialmode", "true");
    prefs.setInt("LevelNumber", highest);
    prefs.setString("Soundon", "true");
    prefs.setInt("Quality", 2);
    startapp::frommenuscene = true;
    Menu::record() = MenuRecord{level, car, stagePopup};
    Menu::mee = &Menu::record();
    auto& rt = game.rt();
    rt.replaceScene(rt.sceneLoader().build("CityGame")); // throws for a scene that cannot load
}

// Throws on a timeout, which runUntilScene reports as -1, so that a test does not go on in the
// wrong scene.
void enterFirstRun(GameHarness& game) {
    game.start();
    if (game.runUntilScene("CityGame") < 0)
        throw std::runtime_error("the first-run road never reached the level");
}

// An open-loop script: nothing checks where the car is, so a change to the car's handling, the
// level 1 layout or the length of the intro can make it miss the bay. It runs 764 frames of
// waiting and 360 of driving, about 18.7 s at 60 frames a second.
void driveFirstRunWin(GameHarness& game) {
    game.frames(152 + 612); // the splash, the loading screen, the help page
    struct Segment {
        float throttle, steer;
        int frames;
    };
    // Swing right into the line of the bay, straighten up, roll in, brake, hold still.
    for (Segment s : {Segment{1, 0.8f, 60}, {1, -0.8f, 36}, {0, 0, 48}, {-1, 0, 36}, {0, 0, 180}}) {
        eng::Input::setAxisOverride("Vertical", s.throttle, true);
        eng::Input::setAxisOverride("Horizontal", s.steer, true);
        game.frames(s.frames);
    }
    // The overrides would otherwise outlast the drive and hide later input on both axes.
    eng::Input::setAxisOverride("Vertical", 0, false);
    eng::Input::setAxisOverride("Horizontal", 0, false);
}

// Allows 900 frames, 15 s at the fixed step, and returns -1 if the engine is still off. There may
// be no car yet, hence the null test.
int runUntilDriving(GameHarness& game) {
    return game.runUntil(
        [] { return eng::CarController::current() && eng::CarController::current()->engineRunning; },
        60 * 15);
}

eng::CarController* playerCar() {
    return eng::CarController::current();
}

Parking& parking() {
    return *Parking::mee;
}

eng::Vec3 spotCentre(GameHarness& game) {
    return game.rt().findPath("parkingset")->position();
}

float parkedYaw(GameHarness& game) {
    // A car parked the right way faces the spot set's -z.
    return game.rt().findPath("parkingset")->euler().y + 180.0f;
}

// Turned around, the car gets a further half turn: a spot set at 90 degrees gives 270 the right
// way and 450, the same as 90, the wrong way. No frame runs here, so the caller must step the game
// before the level can react.
void placeCarInSpot(GameHarness& game, bool rightWay) {
    eng::Vec3 c = spotCentre(game);
    float yaw = parkedYaw(game) + (rightWay ? 0.0f : 180.0f);
    playerCar()->object().teleport({c.x, 0.6f, c.z}, eng::Quat::fromEuler({0, yaw, 0}));
}

void placeCar(GameHarness& game, float x, float z, float yaw) {
    playerCar()->object().teleport({x, 1.0f, z}, eng::Quat::fromEuler({0, yaw, 0}));
    game.frames(1);
}

void driveAtSpeed(GameHarness& game, float speed, int frames, float steer) {
    for (int i = 0; i < frames; ++i) {
        float error = speed - playerCar()->forwardSpeed();
        // The throttle follows the speed error: 0.5 m/s too slow gives 0.4, and from 1.25 m/s on
        // it is full. It is worked out anew before each frame.
        float throttle =
            std::clamp(error * 0.8f, -1.0f, 1.0f); // the car brakes when it is against the motion
        playerCar()->setScriptInput(throttle, steer, true);
        game.frames(1);
    }
}

void releaseControls() {
    playerCar()->setScriptInput(0, 0, false);
}

// Gives "?" when there is no dashboard or label, so a comparison fails instead of crashing the
// test.
std::string timeLabel() {
    auto* d = eng::Dashboard::current();
    return d && d->timeLabel ? d->timeLabel->text : std::string("?");
}

} // namespace curbside::test
