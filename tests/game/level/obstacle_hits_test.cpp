// A hit means what it says: one bump costs one hit even when the car bounces back onto the
// same obstacle, that obstacle counts again only after a full second clear, and what a careful
// driver avoids in the whole city counts (parked cars, street furniture), while cones give way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/car_controller.h"
#include "game/content/cars.h"
#include "game/level/crash.h"
#include "game/level/parking.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {

int hitsTaken() {
    return 3 - static_cast<int>(crash::crashcount);
}

/// A low-speed approach on level 2: CAR rolls at SPEED m/s into the back of the silver sedan
/// parked beside the bay, coming in DEGREES off straight, keeps the throttle on for half a
/// second after the first hit as a startled driver would, then lets go. Returns the hits.
int bumpTheParkedSedan(int car, float speed, float degrees) {
    GameHarness game;
    enterLevel(game, 2, car);
    runUntilDriving(game);
    const eng::Vec3 rear{979.05f, 0, 491.35f}; // the sedan faces -x; its tail is here
    float yaw = 270 + degrees, a = yaw * eng::kDegToRad;
    float back = 2.5f + content::carSpec(car).bodySize.z / 2;
    placeCar(game, rear.x - std::sin(a) * back, rear.z - std::cos(a) * back, yaw);
    int sinceHit = -1;
    for (int f = 0; f < 60 * 6; ++f) {
        if (sinceHit < 0 || sinceHit < 30)
            driveAtSpeed(game, speed, 1);
        else
            releaseControls(), game.frames(1);
        if (sinceHit >= 0)
            ++sinceHit;
        else if (hitsTaken() > 0)
            sinceHit = 0;
    }
    return hitsTaken();
}

struct Bump {
    int car;
    float speed, degrees;
};

/// A bollard tagged as an obstacle, standing at (X, Z).
eng::SceneObject& bollard(GameHarness& game, const std::string& name, float x, float z) {
    auto& b = game.rt().activeScene()->createObject(name);
    b.setTag("obstacle");
    b.setPosition({x, 0.5f, z});
    b.addComponent<eng::BoxCollider>().size = {0.6f, 1.5f, 0.6f};
    return b;
}

} // namespace

TEST(ObstacleHits, ALowSpeedBumpIntoAParkedCarCostsOneHit) {
    // Each of these used to cost two: the car bounced back and touched the sedan again.
    const Bump bumps[] = {{1, 1.0f, 0}, {4, 1.5f, 0},  {7, 2.0f, 0},  {10, 2.5f, 0},
                          {1, 2.0f, 5}, {4, 1.0f, -5}, {7, 2.5f, 10}, {10, 1.5f, 5}};
    for (const Bump& b : bumps)
        EXPECT_EQ(bumpTheParkedSedan(b.car, b.speed, b.degrees), 1)
            << "car " << b.car << " at " << b.speed << " m/s, " << b.degrees << " degrees off";
}

// 64 approaches across four cars; CI runs the eight above. Run it with
//   build/curbside_tests --gtest_also_run_disabled_tests --gtest_filter='ObstacleHits.DISABLED_*'
TEST(ObstacleHits, DISABLED_SixtyFourLowSpeedBumpsCostOneHitEach) {
    int single = 0, runs = 0;
    for (int car : {1, 4, 7, 10})
        for (float speed : {1.0f, 1.5f, 2.0f, 2.5f})
            for (float degrees : {0.0f, 5.0f, -5.0f, 10.0f}) {
                int hits = bumpTheParkedSedan(car, speed, degrees);
                ++runs;
                if (hits == 1) ++single;
                EXPECT_EQ(hits, 1) << "car " << car << " at " << speed << " m/s, " << degrees
                                   << " degrees off";
            }
    std::printf("[ bumps ] %d of %d approaches cost exactly one hit\n", single, runs);
}

TEST(ObstacleHits, TheSameObstacleCountsAgainOnlyAfterASecondClearAnotherAtOnce) {
    GameHarness game;
    enterLevel(game, 1, 1);
    runUntilDriving(game);
    eng::SceneObject& car = playerCar()->object();
    game.frames(10);
    eng::Vec3 start = car.position();
    eng::Quat facing = car.rotation();
    bollard(game, "First", start.x - 4.0f, start.z);
    bollard(game, "Second", start.x + 4.0f, start.z);
    auto touch = [&](float dx, int clearFrames) {
        car.teleport({start.x + dx, start.y, start.z}, facing);
        game.frames(6);
        car.teleport(start, facing);
        game.frames(clearFrames);
    };
    touch(-1.9f, 30);
    EXPECT_EQ(hitsTaken(), 1);
    touch(-1.9f, 30); // back on it half a second later: the same bump
    EXPECT_EQ(hitsTaken(), 1);
    touch(-1.9f, 0); // and again right after: still clear for less than a second
    EXPECT_EQ(hitsTaken(), 1);
    touch(1.9f, 0); // another obstacle counts at once
    EXPECT_EQ(hitsTaken(), 2);
    game.frames(62); // a full second clear of the first one
    touch(-1.9f, 10);
    EXPECT_EQ(hitsTaken(), 3);
}

TEST(ObstacleHits, AConeGivesWayWhenHitAndCountsOncePerSecond) {
    GameHarness game;
    enterLevel(game, 1, 3);
    runUntilDriving(game);
    eng::SceneObject* cone = game.rt().findPath("level1props/Cone1");
    ASSERT_NE(cone, nullptr);
    eng::Vec3 was = cone->position();
    // The bay's next cone stands in the way, 1.8 m short of this one; the car's bumper would
    // strike it first, so it is taken away for a lone cone.
    eng::SceneObject* neighbour = game.rt().findPath("level1props/Cone2");
    ASSERT_NE(neighbour, nullptr);
    neighbour->setActive(false);
    // Straight at it at 12 m/s from 20 m away.
    placeCar(game, was.x + 20, was.z, 270);
    driveAtSpeed(game, 12, 60 * 3);
    releaseControls();
    game.frames(60);
    EXPECT_EQ(hitsTaken(), 1);
    eng::Vec3 now = cone->position();
    EXPECT_GT(std::hypot(now.x - was.x, now.z - was.z), 1.0f) << "the cone did not move";
    EXPECT_LT(playerCar()->object().position().x, was.x - 5) << "the cone stopped the car";
    // Nudging a standing cone along at walking pace touches it again and again: one hit.
    crash::crashcount = 3;
    eng::SceneObject* other = game.rt().findPath("level1props/Cone4");
    eng::Vec3 c = other->position();
    placeCar(game, c.x + 4, c.z, 270);
    driveAtSpeed(game, 1.0f, 60 * 3);
    EXPECT_LT(other->position().x, c.x - 0.3f) << "the cone was not pushed along";
    EXPECT_EQ(hitsTaken(), 1);
}

TEST(ObstacleHits, CityParkedCarsAndStreetFurnitureCount) {
    GameHarness game;
    enterLevel(game, 1, 1);
    runUntilDriving(game);
    for (const char* prefix : {"ParkedCar", "Lamp"}) {
        SCOPED_TRACE(prefix);
        eng::SceneObject* target = nullptr;
        for (eng::Component* c : game.rt().activeScene()->allComponents())
            if (auto* bc = dynamic_cast<eng::BoxCollider*>(c);
                bc && bc->isActiveAndEnabled() && bc->object().name().rfind(prefix, 0) == 0 &&
                bc->object().parent() && bc->object().parent()->name() == "Downtown")
                target = &bc->object();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->tag(), "obstacle");
        int before = hitsTaken();
        eng::Vec3 t = target->position();
        // Nose on at walking pace from 5 m out, coming from the side it faces (a lamp faces
        // the road, a parked car the way it is parked).
        float yaw = target->euler().y, a = yaw * eng::kDegToRad;
        placeCar(game, t.x + std::sin(a) * 6.0f, t.z + std::cos(a) * 6.0f, yaw + 180);
        driveAtSpeed(game, 1.5f, 60 * 4);
        releaseControls();
        game.frames(30);
        EXPECT_EQ(hitsTaken(), before + 1);
    }
}
