// Where the dust of a hit rises: the point of the struck obstacle's box nearest the car; how the
// burst's sparks fly; and a hit in the level shows its flash and sparks where the chase camera
// sees them, then clears.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/lens_flare.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/crash.h"
#include "game/level/hit_feedback.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;
using eng::dot;
using eng::length;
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

TEST(HitFeedback, BurstFansOutAwayFromTheCarRisesFallsAndBurnsOut) {
    const float life = 0.4f;
    for (Vec3 away : {Vec3{1, 0, 0}, Vec3{0, 0, -1}}) {
        Vec3 sum{0, 0, 0};
        float spreadMin = 1, spreadMax = -1;
        for (int i = 0; i < 8; ++i) {
            BurstPiece early = burstPiece(i, 8, false, 0.08f, life, away);
            BurstPiece late = burstPiece(i, 8, false, 0.35f, life, away);
            Vec3 flat{early.offset.x, 0, early.offset.z};
            float along = dot(flat, away) / length(flat);
            spreadMin = std::min(spreadMin, along), spreadMax = std::max(spreadMax, along);
            sum = sum + flat;
            EXPECT_GT(early.offset.y, 0.1f) << i << ": a spark flies up";
            // Gravity bends its climb: later it has risen less than its first speed would carry it.
            EXPECT_LT(late.offset.y / 0.35f, early.offset.y / 0.08f - 1) << i;
            EXPECT_GT(early.size, late.size) << i << ": shrinking as it burns";
            EXPECT_EQ(burstPiece(i, 8, false, life, life, away).size, 0) << i << ": out by its end";
            EXPECT_EQ(burstPiece(i, 8, true, 0.35f, life, away).size, 1) << i << ": a chip keeps its size";
        }
        // Away from the car on the whole, fanned wide round that heading (none back at the car).
        EXPECT_GT(dot(sum, away) / length(sum), 0.95f);
        EXPECT_GT(spreadMin, 0.0f);
        EXPECT_LT(spreadMin, 0.5f);
        EXPECT_GT(spreadMax, 0.95f);
    }
    EXPECT_EQ(burstPiece(0, 8, false, -0.01f, life, {1, 0, 0}).size, 0) << "nothing before the hit";
}

TEST(HitFeedback, AHitFlaresAboveThePointStruckThenClears) {
    GameHarness game;
    enterLevel(game, 2);
    runUntilDriving(game);
    // Nose on into the tail of the silver sedan parked beside the bay (it faces -x).
    const Vec3 rear{979.05f, 0, 491.35f};
    placeCar(game, rear.x + 4.5f, rear.z, 270);
    eng::SceneObject* spark = playerCar()->object().child("HitSpark");
    eng::SceneObject* sparks = playerCar()->object().child("HitSparks");
    ASSERT_TRUE(spark && sparks);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_FALSE(sparks->activeSelf());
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
    // Where the car met the sedan.
    Vec3 at = spark->position();
    EXPECT_NEAR(at.x, rear.x, 0.6f);
    EXPECT_NEAR(at.z, rear.z, 1.2f);
    EXPECT_GT(at.y, playerCar()->object().position().y);
    // A moment later the sparks fly apart, some of them up over the car's roof.
    ASSERT_TRUE(sparks->activeSelf());
    game.frames(12);
    float roof = playerCar()->object().position().y + 0.5f, highest = -1e9f, lowest = 1e9f;
    int pieces = 0;
    for (auto& piece : sparks->children()) {
        ++pieces;
        highest = std::max(highest, piece->position().y);
        lowest = std::min(lowest, piece->position().y);
    }
    EXPECT_GE(pieces, 6);
    EXPECT_GT(highest, roof);
    EXPECT_GT(highest - lowest, 0.3f) << "the pieces fly apart, not as one";
    game.frames(40);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_FALSE(sparks->activeSelf());
}
