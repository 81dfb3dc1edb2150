/*
 * Each update decides whether the sensors are on, has sense cast beams ahead and behind, and keeps
 * the two distances in m_front and m_rear for the accessors. showBar turns each distance into a
 * bar's width, colour and text, and the nearer of the two sets the pace of the beeps through
 * beepInterval. An empty distance means either nothing in range or sensors off. Both cases take
 * the same path, so switching off also resets the bars, hides the panel and stops the beeps.
 */
#include "game/level/parking_sensors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/car_change.h"
#include "game/level/citylevels.h"
#include "game/level/parking.h"

namespace curbside {

ENG_REGISTER_COMPONENT(ParkingSensors);

namespace {
constexpr float kBarWidth = 150; ///< UI units of a full bar (obstacle at the bumper)
} // namespace

void ParkingSensors::bindFields(eng::FieldBinder& b) {
    b.field("SensorPanel", SensorPanel);
    b.field("FrontBar", FrontBar);
    b.field("RearBar", RearBar);
    b.field("FrontLabel", FrontLabel);
    b.field("RearLabel", RearLabel);
    b.field("Beep", Beep);
}

float ParkingSensors::beepInterval(float d) {
    if (d < 0.3f) return 0.09f;
    float t = std::clamp((d - 0.3f) / (kRange - 0.3f), 0.0f, 1.0f);
    return 0.15f + t * 0.55f;
}

std::optional<float> ParkingSensors::sense(const eng::CarController& car, bool ahead) const {
    eng::PhysicsWorld* w = eng::PhysicsWorld::current();
    if (!w) return std::nullopt;
    const eng::SceneObject& o = car.object();
    eng::Vec3 fwd = o.forward() * (ahead ? 1.0f : -1.0f);
    eng::Vec3 right = o.right();
    float half = car.tuning.bodySize.z * 0.5f;
    // 0.4 of the width puts the outer beams a little inside the body's sides, which lie at 0.5.
    float side = car.tuning.bodySize.x * 0.4f;
    // Three beams from the bumper at a low height: the corners and the middle.
    eng::Vec3 base = o.position() + fwd * (half - 0.05f) - o.up() * (car.tuning.bodySize.y * 0.15f);
    std::optional<float> best;
    for (float s : {-side, 0.0f, side}) {
        eng::Vec3 from = base + right * s;
        auto hit = w->raycast(from, from + fwd * (kRange + 0.05f), &o);
        if (!hit) continue;
        // The beam starts 5 cm inside the bumper, so that much comes off again: a fraction of 0.5
        // gives 0.775 - 0.05 = 0.725 m. A hit within those 5 cm counts as 0.
        float d = std::max(0.0f, hit->fraction * (kRange + 0.05f) - 0.05f);
        if (d <= kRange && (!best || d < *best)) best = d;
    }
    return best;
}

void ParkingSensors::showBar(eng::Image* bar, eng::Label* label, std::optional<float> d) {
    if (!bar) return;
    float closeness = d ? 1 - *d / kRange : 0;
    // At 0.6 m closeness is 0.6 and the bar 90 units wide; the floor of 4 leaves a stub when
    // nothing is sensed.
    bar->size.x = std::max(4.0f, kBarWidth * closeness);
    bar->color = d ? (*d < 0.4f   ? eng::Color{0.95f, 0.2f, 0.15f, 1}
                      : *d < 0.9f ? eng::Color{1, 0.78f, 0.15f, 1}
                                  : eng::Color{0.3f, 0.85f, 0.3f, 1})
                   : eng::Color{1, 1, 1, 0.25f};
    if (label) {
        char text[16];
        if (d)
            std::snprintf(text, sizeof text, "%.1f m", *d);
        else
            std::snprintf(text, sizeof text, "-");
        label->text = text;
    }
}

void ParkingSensors::update() {
    auto& rt = eng::Runtime::get();
    eng::CarController* car = eng::CarController::current();
    const Parking* p = Parking::mee;
    bool ended = p && (p->nextlvl || p->crashretrylvl || p->timeretrylvl);
    bool on = car && CarChange::GameStart && !ended && rt.time().timeScale > 0 &&
              std::fabs(car->forwardSpeed()) <= kQuietSpeed;
    // sense takes the car by reference, so it may run only when on is true, which includes the
    // null check.
    m_front = on ? sense(*car, true) : std::nullopt;
    m_rear = on ? sense(*car, false) : std::nullopt;
    if (SensorPanel) SensorPanel->setActive(m_front || m_rear);
    showBar(FrontBar, FrontLabel, m_front);
    showBar(RearBar, RearLabel, m_rear);

    std::optional<float> nearest = m_front;
    if (m_rear && (!nearest || *m_rear < *nearest)) nearest = m_rear;
    m_sinceBeep += rt.time().deltaTime;
    if (!nearest) {
        // Re-arms the timer, so the next obstacle beeps in the update that first senses it.
        m_sinceBeep = 1e9f;
        return;
    }
    // The interval is worked out afresh in each update, so closing in shortens a wait that is
    // already running.
    if (m_sinceBeep < beepInterval(*nearest)) return;
    m_sinceBeep = 0;
    ++m_beeps;
    if (Citylevels::mee && Citylevels::mee->audioSource)
        Citylevels::mee->audioSource->playOneShot(Beep, 0.5f);
}

} // namespace curbside
