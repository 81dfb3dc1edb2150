/*
 * Runs a car and a HUD together in one runtime and compares the speed label's text with the car's
 * own reading, first at rest and then with script input applied. The labels are wired up by scene
 * paths such as HUD/speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/dashboard.h"
#include "tests/engine/vehicle/car_scene.h"

using namespace eng;

TEST(Dashboard, SpeedLabelShowsTheCurrentCarsReadingEachFrame) {
    PhysicsWorld world;
    Runtime rt;
    rt.console().setEcho(false);
    rt.addSystem(&world);
    rt.replaceScene(test::roadScene(test::carEntry("car", 0, 0.6f, 0, 0, R"(, "canControl": true)") + R"(,
      {"name": "HUD", "components": [{"type": "Dashboard", "timeLabel": "HUD/time", "crashLabel": "HUD/hits", "speedLabel": "HUD/speed"}],
       "children": [{"name": "time", "components": [{"type": "Label", "text": "45"}]},
                    {"name": "hits", "components": [{"type": "Label", "text": "3"}]},
                    {"name": "speed", "components": [{"type": "Label"}]}]})"));
    Dashboard* d = Dashboard::current();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->speedLabel, nullptr);
    EXPECT_EQ(d->timeLabel->text, "45");
    // The car is placed above the road surface, so it gets 60 frames to drop and settle before the
    // label must read zero.
    rt.runFrames(60);
    EXPECT_EQ(d->speedLabel->text, "SPEED 0");
    CarController* car = CarController::current();
    car->setScriptInput(1, 0, true);
    rt.runFrames(150);
    float reading = car->speed();
    EXPECT_GT(reading, 10);
    EXPECT_EQ(d->speedLabel->text, "SPEED " + std::to_string(std::lround(reading)));
    // Tells rounding from truncation: 56.6 must give 57, where cutting off the fraction would give
    // 56.
    EXPECT_EQ(Dashboard::speedText(56.6f), "SPEED 57");
    // The game's top-speed record follows the highest reading while the car takes input.
    EXPECT_NEAR(car->savespeed, reading, 0.5f);
}
