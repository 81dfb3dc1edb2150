/*
 * Loops an engine clip while the car's engine runs, setting its pitch from the car's speed each
 * frame.
 */
#include "engine/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/car_controller.h"

namespace eng {

ENG_REGISTER_COMPONENT(EngineSound);

void EngineSound::start() {
    m_source = getComponent<AudioSource>();
    if (!m_source) m_source = &object().addComponent<AudioSource>();
    m_source->clip = clip;
    m_source->loop = true;
    m_source->volume = volume;
    m_source->pitch = idlePitch;
    // Stops at the nearest car, starting with this object.
    for (SceneObject* o = &object(); o && !m_car; o = o->parent())
        m_car = o->getComponent<CarController>();
}

float EngineSound::pitchFor(float speedMs, float maxSpeed) const {
    float t = maxSpeed > 0 ? std::clamp(std::fabs(speedMs) / maxSpeed, 0.0f, 1.0f) : 0.0f;
    // The square root makes pitch climb fastest at low speed: at a quarter of top speed the
    // defaults give 0.8 + 1.2 * 0.5 = 1.4.
    return idlePitch + (topPitch - idlePitch) * std::sqrt(t);
}

void EngineSound::update() {
    if (!m_source) return;
    bool running = m_car && m_car->engineRunning && m_car->isActiveAndEnabled();
    if (!running) {
        if (m_playing) m_source->stop();
        m_playing = false;
        return;
    }
    m_source->clip = clip;
    m_source->volume = volume;
    // Dividing by 3 turns the speed reading back into m/s.
    m_source->pitch = pitchFor(m_car->speed() / 3.0f, m_car->tuning.maxSpeed);
    // Started only on the change to running, so the loop is not restarted every frame.
    if (!m_playing) m_source->play();
    m_playing = true;
}

} // namespace eng
