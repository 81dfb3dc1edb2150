#include "game/level/car_lights.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"

namespace curbside {

ENG_REGISTER_COMPONENT(CarLights);

RearLamps rearLampsFor(float forwardSpeed, float throttle, bool handbrake) {
    // Below a walking pace a held brake pedal is the reverse pedal.
    const float rolling = 0.3f;
    if (handbrake || (throttle < 0 && forwardSpeed > rolling)) return RearLamps::Braking;
    if (throttle < 0 || (throttle == 0 && forwardSpeed < -rolling)) return RearLamps::Reversing;
    return RearLamps::Running;
}

void CarLights::bindFields(eng::FieldBinder& b) {
    b.field("tailGlow", tailGlow);
    b.field("brakeGlow", brakeGlow);
    b.field("reverseGlow", reverseGlow);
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

} // namespace curbside
