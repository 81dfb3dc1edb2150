#include "engine/vehicle/key_ramp.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float moveToward(float v, float target, float maxDelta) {
    if (std::fabs(target - v) <= maxDelta) return target;
    return v + std::copysign(maxDelta, target - v);
}

/// Moves V toward the held direction DIR (-1, 0, 1): away from the centre at RISE per second,
/// back toward it (released, or held the other way) at BACK per second.
float ramp(float v, int dir, float rise, float back, float dt) {
    float target = static_cast<float>(dir);
    if (dir == 0) return moveToward(v, 0, back * dt);
    if (v * target < 0) return moveToward(v, 0, back * dt);
    return moveToward(v, target, rise * dt);
}

} // namespace

void KeyRamp::step(int steer, int throttle, float dt) {
    steer = std::clamp(steer, -1, 1);
    throttle = std::clamp(throttle, -1, 1);
    m_steer = ramp(m_steer, steer, 1 / kSteerRiseSeconds, 1 / kSteerReturnSeconds, dt);
    m_throttle = ramp(m_throttle, throttle, 1 / kPedalRiseSeconds, 1 / kPedalReleaseSeconds, dt);
}

} // namespace eng
