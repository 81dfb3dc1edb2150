/*
 * Works out the top-down and bumper camera poses and applies them for CameraManager. When
 * lateUpdate picks followView, it smooths the car's heading in m_viewYawDeg, builds the top-down
 * pose from that or the bumper pose from the car's forward direction, and writes it to the camera.
 * Unlike place(), it makes no wall test.
 */
#include "engine/vehicle/camera_views.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"

namespace eng {

namespace {

constexpr float kTopDownHeight = 17;  ///< m above the car
constexpr float kTopDownBehind = 4;   ///< m behind it
constexpr float kTopDownAhead = 1.5f; ///< the point looked at, ahead of the car (m)
constexpr float kBumperHeight = 0.45f;
constexpr float kYawFollow = 5; ///< how fast the views turn after the car (1/s)

float wrap180(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    return deg;
}

Vec3 headingOf(float yawDeg) {
    return {std::sin(yawDeg * kDegToRad), 0, std::cos(yawDeg * kDegToRad)};
}

Quat lookAlong(Vec3 dir) {
    float flat = std::hypot(dir.x, dir.z);
    return Quat::fromEuler({std::atan2(-dir.y, flat) * kRadToDeg, std::atan2(dir.x, dir.z) * kRadToDeg, 0});
}

} // namespace

int nextCameraView(int view) {
    // The second modulo brings negative views into range: -1 becomes the last view, so the next
    // one is 0.
    int v = ((view % kCameraViewCount) + kCameraViewCount) % kCameraViewCount;
    return (v + 1) % kCameraViewCount;
}

ViewPose topDownPose(Vec3 car_ws, float yawDeg) {
    Vec3 h = headingOf(yawDeg);
    return {car_ws - h * kTopDownBehind + Vec3{0, kTopDownHeight, 0}, car_ws + h * kTopDownAhead};
}

ViewPose bumperPose(Vec3 car_ws, Vec3 forward, float halfLength) {
    Vec3 flat = normalize(Vec3{forward.x, 0, forward.z});
    Vec3 pos = car_ws + forward * (halfLength + 0.05f) + Vec3{0, kBumperHeight, 0};
    // Looks down 1.2 m over 12 m, about 5.7 degrees, along the level heading, so the car's pitch
    // does not tilt the view.
    return {pos, pos + flat * 12.0f - Vec3{0, 1.2f, 0}};
}

void CameraManager::followView(SceneObject& cam, SceneObject& car) {
    Vec3 fwd = car.forward();
    float carYaw = std::hypot(fwd.x, fwd.z) > 1e-3f ? std::atan2(fwd.x, fwd.z) * kRadToDeg : m_viewYawDeg;
    float dt = Runtime::exists() ? Runtime::get().time().unscaledDeltaTime : kFixedFrame;
    // A fresh view snaps to the car's yaw. Later frames close a share of the gap, about 39% for a
    // dt of 0.1 s, going the short way round.
    if (m_fresh)
        m_viewYawDeg = carYaw;
    else
        m_viewYawDeg =
            wrap180(m_viewYawDeg + wrap180(carYaw - m_viewYawDeg) * (1 - std::exp(-kYawFollow * dt)));
    ViewPose p;
    if (view == kBumperView) {
        auto* cc = car.getComponent<CarController>();
        float half = cc ? cc->tuning.bodySize.z * 0.5f : 2.0f;
        p = bumperPose(car.position(), fwd, half);
    } else {
        p = topDownPose(car.position(), m_viewYawDeg);
    }
    cam.setPosition(p.position);
    Vec3 dir = p.look - p.position;
    if (length(dir) > 1e-4f) cam.setRotation(lookAlong(dir));
}

} // namespace eng
