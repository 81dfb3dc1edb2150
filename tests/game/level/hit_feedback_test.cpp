// Where the dust of a hit rises: the point of the struck obstacle's box nearest the car; and a
// hit in the level shows its burst of light where the chase camera sees it, then clears.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/lens_flare.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/crash.h"
#include "game/level/hit_feedback.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;
using eng::Quat;
using eng::Vec3;

TEST(HitFeedback, PuffRisesOnTheObstacleFaceTowardTheCar) {
    struct Case {
        Vec3 centre;
        float yaw;
        Vec3 half, car, want;
    } cases[] = {
        {{0, 0.4f, 0}, 0, {0.2f, 0.4f, 0.2f}, {3, 0.5f, 0}, {0.2f, 0.5f, 0}},     // cone ahead on +x
        {{0, 0.4f, 0}, 0, {0.2f, 0.4f, 0.2f}, {-3, 2, -3}, {-0.2f, 0.8f, -0.2f}}, // from a corner, above
        {{0, 0.5f, 0}, 90, {2, 0.5f, 0.2f}, {0, 0.5f, 5}, {0, 0.5f, 2}},          // a barrier turned round
        {{1, 1, 1}, 0, {1, 1, 1}, {1.5f, 1.2f, 0.5f}, {1.5f, 1.2f, 0.5f}},        // a point inside stays
    };
    for (const Case& c : cases) {
        Vec3 got = nearestPointOnBox(c.centre, Quat::fromEuler({0, c.yaw, 0}), c.half, c.car);
        EXPECT_NEAR(got.x, c.want.x, 1e-4) << c.car.x << " " << c.car.z;
        EXPECT_NEAR(got.y, c.want.y, 1e-4) << c.car.x << " " << c.car.z;
        EXPECT_NEAR(got.z, c.want.z, 1e-4) << c.car.x << " " << c.car.z;
    }
}

TEST(HitFeedback, AHitFlaresAboveThePointStruckThenClears) {
    GameHarness game;
    enterLevel(game, 2);
    runUntilDriving(game);
    // Nose on into the tail of the silver sedan parked beside the bay (it faces -x).
    const Vec3 rear{979.05f, 0, 491.35f};
    placeCar(game, rear.x + 4.5f, rear.z, 270);
    eng::SceneObject* spark = playerCar()->object().child("HitSpark");
    ASSERT_TRUE(spark);
    EXPECT_FALSE(spark->activeSelf());
    int frames = 0;
    while (crash::crashcount == 3 && frames++ < 240)
        driveAtSpeed(game, 2.0f, 1);
    releaseControls();
    ASSERT_LT(crash::crashcount, 3) << "the car never reached the sedan";
    game.frames(1);
    ASSERT_TRUE(spark->activeSelf());
    auto* glow = spark->getComponent<eng::LensFlare>();
    ASSERT_TRUE(glow);
    EXPECT_GT(glow->brightness, 0.5f);
    // Big enough to show over the car's roof and beside it, and where the car met the sedan.
    EXPECT_GT(glow->size * glow->brightness, 2.0f);
    Vec3 at = spark->position();
    EXPECT_NEAR(at.x, rear.x, 0.6f);
    EXPECT_NEAR(at.z, rear.z, 1.2f);
    EXPECT_GT(at.y, playerCar()->object().position().y);
    game.frames(40);
    EXPECT_FALSE(spark->activeSelf());
}
