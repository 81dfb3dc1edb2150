// Parked means parked: both markers must be in their triggers at the same time for the count
// to run. Driving through a bay never parks; driving in, stopping and holding parks on the 51st
// counted frame; a car standing crooked in a reverse bay is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {

std::string spotTexture(GameHarness& g) {
    return g.rt().findPath("parkingset/Parkplace")->getComponent<eng::MeshRenderer>()->texture();
}

/// Puts the car in the spot turned DEGREES off the parked heading, shifted ACROSS metres to its
/// right and ALONG metres forward.
void placeInSpot(GameHarness& game, float degrees, float across = 0, float along = 0) {
    eng::Vec3 c = spotCentre(game);
    float yaw = parkedYaw(game) + degrees;
    eng::Quat r = eng::Quat::fromEuler({0, yaw, 0});
    eng::Vec3 p = c + r.rotate({across, 0, along});
    playerCar()->object().teleport({p.x, 0.8f, p.z}, r);
}

} // namespace

TEST(ParkDetection, DrivingThroughTheLevel9BayNeverParks) {
    // The bay opens off the street to its south; the car crosses it northwards and goes on.
    for (float speed : {4.0f, 5.5f, 7.0f}) {
        SCOPED_TRACE("at " + std::to_string(speed) + " m/s");
        GameHarness game;
        enterLevel(game, 9, 1);
        runUntilDriving(game);
        eng::Vec3 c = spotCentre(game);
        placeCar(game, c.x, c.z - 8, parkedYaw(game));
        bool counted = false;
        while (playerCar()->object().position().z < c.z + 6) {
            driveAtSpeed(game, speed, 1);
            counted = counted || parking().parkcount > 0;
            ASSERT_LT(game.rt().time().timeSinceSceneLoad(), 30) << "the car never got past the bay";
        }
        EXPECT_TRUE(counted) << "the markers never met in the triggers: the drive shows nothing";
        EXPECT_GT(playerCar()->forwardSpeed(), speed - 1.5f);
        releaseControls();
        game.frames(120);
        EXPECT_FALSE(Parking::parked);
        EXPECT_EQ(parking().parkcount, 0);
        EXPECT_NE(spotTexture(game), "bluepark");
        EXPECT_FALSE(game.rt().findPath("WaitCanvas")->getComponent<eng::Canvas>()->enabled());
    }
}

TEST(ParkDetection, DrivingInStoppingAndHoldingParksOnThe51stCountedFrame) {
    GameHarness game;
    enterLevel(game, 9, 1);
    runUntilDriving(game);
    eng::Vec3 c = spotCentre(game);
    placeCar(game, c.x, c.z - 8, parkedYaw(game));
    long long firstCounted = -1, parkedAt = -1;
    for (long long frame = 0; frame < 60 * 10 && parkedAt < 0; ++frame) {
        float z = playerCar()->object().position().z;
        if (z < c.z - 0.3f && playerCar()->forwardSpeed() > -0.1f && firstCounted < 0)
            driveAtSpeed(game, 2.5f, 1); // roll in
        else if (playerCar()->forwardSpeed() > 0.3f)
            playerCar()->setScriptInput(-1, 0, true), game.frames(1); // brake
        else
            releaseControls(), game.frames(1); // hold still
        if (firstCounted < 0 && parking().parkcount > 0) firstCounted = frame;
        if (Parking::parked) parkedAt = frame;
    }
    ASSERT_GE(firstCounted, 0) << "the car never counted in";
    EXPECT_EQ(parkedAt - firstCounted, 50);
    EXPECT_TRUE(parking().nextlvl);
    EXPECT_NEAR(playerCar()->object().position().z, c.z, 1.0f);
}

TEST(ParkDetection, AReverseBayRefusesACarMoreThanTwentyDegreesOff) {
    GameHarness game;
    enterLevel(game, 4, 1); // the shortest car, whose markers stand closest together
    runUntilDriving(game);
    game.rt().findPath("level4props")->setActive(false); // the tries would knock the cones about
    parking().Countdowntime = 999;                       // and take longer than the countdown
    auto countsIn = [&](float degrees, float across, float along) {
        placeCar(game, 965, 497, 270); // out on the street, so the last try is over
        game.frames(5);
        EXPECT_EQ(parking().parkcount, 0);
        placeInSpot(game, degrees, across, along);
        return game.runUntil([] { return parking().parkcount > 0; }, 15) >= 0;
    };
    for (float degrees : {21.0f, -21.0f, 25.0f, 42.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees off");
        for (float across = -0.8f; across <= 0.8f; across += 0.1f)
            for (float along : {-0.3f, 0.0f, 0.3f})
                EXPECT_FALSE(countsIn(degrees, across, along)) << across << ", " << along;
    }
    for (float degrees : {0.0f, 10.0f, -10.0f})
        EXPECT_TRUE(countsIn(degrees, 0, 0)) << degrees << " degrees off";
}

TEST(ParkDetection, MarkersThatPassedThroughTheTriggersOneAfterTheOtherDoNotPark) {
    // A crooked reverse: the nose marker crosses its trigger, then the tail marker crosses its
    // own, and the car ends up 42 degrees off with neither inside.
    GameHarness game;
    enterLevel(game, 4, 1);
    runUntilDriving(game);
    placeInSpot(game, 0, 0, 0.8f); // only the front marker is in its trigger
    game.frames(5);
    EXPECT_TRUE(parking().fronthit && !parking().backhit);
    placeInSpot(game, 0, 0, -0.8f); // only the back marker is in its trigger
    game.frames(5);
    EXPECT_TRUE(!parking().fronthit && parking().backhit);
    placeInSpot(game, 42);
    game.frames(90);
    EXPECT_FALSE(parking().fronthit);
    EXPECT_FALSE(parking().backhit);
    EXPECT_FALSE(Parking::parked);
}

TEST(ParkDetection, EveryCarStandingStraightInTheBayParks) {
    // The triggers are tight enough to refuse a crooked car but take every car standing straight,
    // a little off the middle, from the shortest to the longest.
    for (int car = 1; car <= 10; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        GameHarness game;
        enterLevel(game, 5, car);
        runUntilDriving(game);
        game.rt().findPath("level5props")->setActive(false);
        placeInSpot(game, 0, 0.3f, -0.25f);
        EXPECT_GE(game.runUntil([] { return Parking::parked; }, 90), 50);
    }
}
