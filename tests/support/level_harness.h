// Helpers for tests of the level scene: enter a level as the menu would (filling the menu
// record) or through the first-run road, find the parts of the level, place the car.
#pragma once

#include <string>

#include "tests/support/game_harness.h"

namespace eng {
class CarController;
class SceneObject;
} // namespace eng

namespace curbside {
class Parking;
}

namespace curbside::test {

/// Loads "CityGame" at once for LEVEL with CAR, as a level scene entered from the menu
/// (stage page closed unless STAGEPOPUP); HIGHEST is the stored "LevelNumber".
void enterLevel(GameHarness& game, int level, int car = 1, bool stagePopup = false, int highest = 15);
/// Starts the game on a fresh store and runs the first-run road into the level.
void enterFirstRun(GameHarness& game);
/// On the first-run road from a started game: drives level 1 into the bay and waits for the
/// park (about 20 s of frames).
void driveFirstRunWin(GameHarness& game);
/// Runs frames until the car's engine runs (the intro is over).
int runUntilDriving(GameHarness& game);

eng::CarController* playerCar();
Parking& parking();
/// The spot's centre (world) and the heading a car parked the right way faces.
eng::Vec3 spotCentre(GameHarness& game);
float parkedYaw(GameHarness& game);
/// Puts the player's car in the spot, the right way round (or turned around).
void placeCarInSpot(GameHarness& game, bool rightWay = true);
/// The countdown label's text.
std::string timeLabel();

/// Puts the player's car at (X, Z) facing YAW degrees; it settles on the road below.
void placeCar(GameHarness& game, float x, float z, float yaw);
/// Drives the player's car for FRAMES frames, throttle set each frame to hold SPEED m/s along
/// its heading (negative: reversing) with steering STEER; leaves the script input in place.
void driveAtSpeed(GameHarness& game, float speed, int frames, float steer = 0);
/// Lets go of the script input (the car brakes to a stop by itself).
void releaseControls();

} // namespace curbside::test
