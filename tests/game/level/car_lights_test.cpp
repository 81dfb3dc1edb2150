// The rear lamps: brake lights while the pedal works against the motion, reversing lamps while
// the car backs up; the headlight pool, flat on the road ahead in the evening district only.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/car_lights.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

TEST(CarLights, LampsFollowThePedalsAndTheMotion) {
    struct Case {
        float speed, throttle;
        bool handbrake;
        RearLamps want;
    } cases[] = {
        {10, 1, false, RearLamps::Running},    // driving on
        {10, 0, false, RearLamps::Running},    // coasting
        {10, -1, false, RearLamps::Braking},   // pedal against the motion
        {10, 0, true, RearLamps::Braking},     // handbrake
        {0, -1, false, RearLamps::Reversing},  // standing, reverse pedal: backing off
        {-3, -1, false, RearLamps::Reversing}, // backing up
        {-3, 0, false, RearLamps::Reversing},  // still rolling back
        {-3, 1, false, RearLamps::Running},    // braking a backward roll with the gas: not reverse
        {0, 0, false, RearLamps::Running},     // parked
    };
    for (const Case& c : cases)
        EXPECT_EQ(rearLampsFor(c.speed, c.throttle, c.handbrake), c.want)
            << "speed " << c.speed << " throttle " << c.throttle << " handbrake " << c.handbrake;
}

TEST(CarLights, HeadlightPoolLiesFlatAheadWhateverTheBodyDoes) {
    const eng::Vec3 car{10, 1, 20}, offset{0, -0.7f, 6};
    struct Case {
        eng::Vec3 euler; ///< the body's pitch, heading and roll
    } cases[] = {{{0, 0, 0}}, {{0, 90, 0}}, {{-6, 30, 0}}, {{8, 200, 4}}, {{0, 315, -7}}};
    for (const Case& c : cases) {
        eng::Vec3 p;
        eng::Quat q;
        headlightPoolPose(car, eng::Quat::fromEuler(c.euler), offset, p, q);
        float h = c.euler.y * eng::kDegToRad;
        eng::Vec3 ahead{std::sin(h), 0, std::cos(h)};
        // At the road's height under the level car, 6 m along the heading, whatever the tilt.
        EXPECT_NEAR(p.y, car.y + offset.y, 1e-4f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
        EXPECT_NEAR(p.x, car.x + ahead.x * 6, 1e-3f) << c.euler.y;
        EXPECT_NEAR(p.z, car.z + ahead.z * 6, 1e-3f) << c.euler.y;
        // The quad faces up, and its long side (local y) runs along the heading.
        eng::Vec3 n = q.rotate({0, 0, 1}), along = q.rotate({0, 1, 0});
        EXPECT_GT(n.y, 0.999f) << c.euler.y;
        EXPECT_GT(std::fabs(along.x * ahead.x + along.z * ahead.z), 0.999f) << c.euler.y;
    }
}

TEST(CarLights, HeadlightsLightTheRoadOnlyInTheEveningDistrict) {
    for (int level : {1, 12}) {
        GameHarness game;
        enterLevel(game, level);
        ASSERT_GE(runUntilDriving(game), 0);
        game.frames(5);
        CarLights* lights = playerCar()->object().getComponent<CarLights>();
        ASSERT_TRUE(lights && lights->headlightPool()) << level;
        eng::SceneObject* pool = lights->headlightPool();
        EXPECT_EQ(pool->activeInHierarchy(), level == 12) << level;
        if (level != 12) continue;
        auto* mesh = pool->getComponent<eng::MeshRenderer>();
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->material.transparent && mesh->material.unlit && !mesh->castShadows);
        EXPECT_EQ(mesh->texture(), "headlight_pool");
        // Just over the road (the car rests on it), ahead of the nose.
        const eng::SceneObject& car = playerCar()->object();
        eng::Vec3 d = pool->position() - car.position();
        EXPECT_GT(d.x * car.forward().x + d.z * car.forward().z, playerCar()->tuning.bodySize.z / 2);
        EXPECT_NEAR(pool->position().y, -0.25f, 0.12f);
    }
}
