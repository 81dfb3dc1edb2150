#include "game/level/car_lights.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/district_lighting.h"

namespace curbside {

ENG_REGISTER_COMPONENT(CarLights);

RearLamps rearLampsFor(float forwardSpeed, float throttle, bool handbrake) {
    // Below a walking pace a held brake pedal is the reverse pedal.
    const float rolling = 0.3f;
    if (handbrake || (throttle < 0 && forwardSpeed > rolling)) return RearLamps::Braking;
    if (throttle < 0 || (throttle == 0 && forwardSpeed < -rolling)) return RearLamps::Reversing;
    return RearLamps::Running;
}

void headlightPoolPose(eng::Vec3 position, eng::Quat rotation, eng::Vec3 offset, eng::Vec3& poolPosition,
                       eng::Quat& poolRotation) {
    eng::Vec3 f = rotation.rotate({0, 0, 1});
    float yaw = std::atan2(f.x, f.z) * 180.0f / eng::kPi;
    eng::Quat heading = eng::Quat::fromEuler({0, yaw, 0});
    poolPosition = position + heading.rotate(offset);
    // A quad faces +z; tipped back a quarter turn it lies face-up, its long side along the heading.
    poolRotation = eng::Quat::fromEuler({-90, yaw, 0});
}

void CarLights::bindFields(eng::FieldBinder& b) {
    b.field("tailGlow", tailGlow);
    b.field("brakeGlow", brakeGlow);
    b.field("reverseGlow", reverseGlow);
    b.field("poolOffset", poolOffset);
    b.field("poolSize", poolSize);
    b.field("poolColor", poolColor);
}

void CarLights::start() {
    m_car = getComponent<eng::CarController>();
    const char* tails[2] = {"taillightL", "taillightR"};
    const char* reverses[2] = {"reverseL", "reverseR"};
    for (int i = 0; i < 2; ++i) {
        if (eng::SceneObject* o = object().child(tails[i])) m_tail[i] = o->getComponent<eng::MeshRenderer>();
        if (eng::SceneObject* o = object().child(reverses[i]))
            m_reverse[i] = o->getComponent<eng::MeshRenderer>();
    }
    // The pool is an object of the scene's own, not a part of the car: it must not tip with the
    // body, and copies of the car's looks (the ghost) should not carry it.
    if (!m_pool && poolSize.x > 0 && poolSize.y > 0 && object().scene()) {
        m_pool = &object().scene()->createObject(object().name() + "HeadlightPool");
        m_pool->setLocalScale({poolSize.x, poolSize.y, 1});
        auto& m = m_pool->addComponent<eng::MeshRenderer>();
        m.mesh = "quad";
        m.material.color = poolColor;
        m.material.unlit = true;
        m.material.transparent = true;
        m.castShadows = false;
        m.setTexture("headlight_pool");
        m_pool->setActive(false);
    }
}

void CarLights::placePool() {
    if (!m_pool) return;
    bool on = DistrictLighting::headlightsOn();
    if (m_pool->activeSelf() != on) m_pool->setActive(on);
    if (!on) return;
    eng::Vec3 p;
    eng::Quat q;
    headlightPoolPose(object().position(), object().rotation(), poolOffset, p, q);
    m_pool->setPosition(p);
    m_pool->setRotation(q);
}

void CarLights::lateUpdate() {
    // After the car has moved this frame, so the pool never trails the nose.
    placePool();
}

void CarLights::update() {
    if (!m_car) return;
    const eng::CarControls& c = m_car->lastControls();
    RearLamps lamps = m_car->engineRunning ? rearLampsFor(m_car->forwardSpeed(), c.throttle, c.handbrake)
                                           : RearLamps::Running;
    for (eng::MeshRenderer* m : m_tail)
        if (m) m->material.emission = lamps == RearLamps::Braking ? brakeGlow : tailGlow;
    for (eng::MeshRenderer* m : m_reverse)
        if (m) m->material.emission = lamps == RearLamps::Reversing ? reverseGlow : eng::Color{0, 0, 0, 1};
}

void CarLights::onDisable() {
    // A car put away (another car chosen) takes its light with it.
    if (m_pool && m_pool->activeSelf()) m_pool->setActive(false);
}

void CarLights::onDestroy() {
    m_pool = nullptr; // freed with the scene
}

} // namespace curbside
