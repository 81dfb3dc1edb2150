// Where the dust of a hit rises: the point of the struck obstacle's box nearest the car.
#include <gtest/gtest.h>

#include "game/level/hit_feedback.h"

using namespace curbside;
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
