#include "engine/vehicle/camera_manager.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/car_controller.h"

namespace eng {

ENG_REGISTER_COMPONENT(CameraManager);

namespace {

CameraManager* g_current = nullptr;

/// The camera is kept this far from any wall (m): more than the reach of its near plane's
/// corners, so no view ever starts inside a building.
constexpr float kCameraRadius = 0.5f;
/// The keep-out distance along the line of sight when the ball cannot be used (m).
constexpr float kWallMargin = 0.3f;

float yawOf(Vec3 dir) {
    return std::atan2(dir.x, dir.z) * kRadToDeg;
}

float wrap180(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    return deg;
}

/// The rotation that looks along DIR with no roll.
Quat lookAlong(Vec3 dir) {
    float flat = std::hypot(dir.x, dir.z);
    return Quat::fromEuler({std::atan2(-dir.y, flat) * kRadToDeg, yawOf(dir), 0});
}

} // namespace

CameraManager* CameraManager::current() {
    return g_current;
}

void CameraManager::awake() {
    g_current = this;
}

void CameraManager::onEnable() {
    g_current = this;
    m_fresh = true;
}

void CameraManager::onDestroy() {
    if (g_current == this) g_current = nullptr;
}

void CameraManager::ChangeCamera() {
    int mode = changeCounter == 0 && orbitAllowed ? 0 : 5;
    if (mode != m_mode) m_fresh = true;
    m_mode = mode;
}

SceneObject* CameraManager::cameraObject() {
    if (camera) return camera;
    if (!Runtime::exists()) return nullptr;
    return Runtime::get().findFirstWithTag("MainCamera");
}

SceneObject* CameraManager::targetObject() const {
    if (target) return target;
    CarController* car = CarController::current();
    return car ? &car->object() : nullptr;
}

void CameraManager::lateUpdate() {
    SceneObject* cam = cameraObject();
    SceneObject* car = targetObject();
    if (!cam || !car) return;
    if (view != m_lastView) m_fresh = true; // a new view starts from scratch
    m_lastView = view;
    if (m_mode == 0)
        orbit(*cam, *car);
    else if (view != 0)
        followView(*cam, *car);
    else
        chase(*cam, *car);
    m_fresh = false;
}

void CameraManager::orbit(SceneObject& cam, SceneObject& car) {
    if (m_fresh) {
        // Start from where the camera is, so the switch is a turn rather than a jump.
        Vec3 away = cam.position() - car.position();
        m_orbitDeg = std::hypot(away.x, away.z) > 0.5f ? yawOf(away * -1.0f) : yawOf(car.forward());
    } else {
        m_orbitDeg = wrap180(m_orbitDeg + orbitDegreesPerFrame);
    }
    Vec3 offset = Quat::fromEuler({0, m_orbitDeg, 0}).rotate({0, orbitHeight, orbitDistance});
    place(cam, car, car.position() + offset);
}

void CameraManager::chase(SceneObject& cam, SceneObject& car) {
    Vec3 fwd = car.forward();
    float carYaw = std::hypot(fwd.x, fwd.z) > 1e-3f ? yawOf(fwd) : m_chaseYawDeg;
    float dt = Runtime::exists() ? Runtime::get().time().unscaledDeltaTime : kFixedFrame;
    float follow = 1 - std::exp(-chaseStiffness * dt);
    if (m_fresh) {
        m_chaseYawDeg = carYaw;
        m_chasePos = cam.position();
    } else {
        m_chaseYawDeg = wrap180(m_chaseYawDeg + wrap180(carYaw - m_chaseYawDeg) * follow);
    }
    Vec3 behind = Quat::fromEuler({0, m_chaseYawDeg, 0}).rotate({0, 0, -chaseDistance});
    Vec3 desired = car.position() + behind + Vec3{0, chaseHeight, 0};
    m_chasePos = lerp(m_chasePos, desired, follow);
    place(cam, car, m_chasePos);
}

void CameraManager::place(SceneObject& cam, SceneObject& car, Vec3 desired) {
    Vec3 look = car.position() + Vec3{0, lookHeight, 0};
    Vec3 pos = desired;
    if (PhysicsWorld* w = PhysicsWorld::current()) {
        Vec3 ray = desired - look;
        float len = length(ray);
        if (len > 1e-3f) {
            // Pull in along the line of sight: a ball the camera's size stops at the first wall.
            auto ball = w->sphereCast(look, desired, kCameraRadius, &car);
            if (ball && ball->fraction * len > kCameraRadius) {
                pos = look + ray * ball->fraction;
            } else if (auto hit = w->raycast(look, desired, &car)) {
                // A wall right beside the car stops the ball at once: fall back to the line.
                pos = look + ray * std::max(0.0f, hit->fraction - kWallMargin / len);
            }
        }
    }
    cam.setPosition(pos);
    Vec3 dir = look - pos;
    if (length(dir) > 1e-4f) cam.setRotation(lookAlong(dir));
}

} // namespace eng
