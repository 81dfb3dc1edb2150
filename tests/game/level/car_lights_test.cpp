// The rear lamps: brake lights while the pedal works against the motion, reversing lamps while
// the car backs up, and the lamps' glow on the car in a running level.
#include <gtest/gtest.h>

#include "game/level/car_lights.h"

using namespace curbside;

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
