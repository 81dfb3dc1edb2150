/*
 * Turns physics contacts into level state and a shake effect. Counted obstacle hits lower the
 * shared crashcount, update the dashboard and play the sound, and the last one sets LevelFail.
 * Each counted hit also vibrates, and the screen shake watches the vibration count rather than the
 * hits, so the two components need no link. The trigger handlers change the state of the current
 * Parking object and do nothing when there is none.
 */
#include "game/level/crash.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/delayed_call.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/vehicle/dashboard.h"
#include "game/level/citylevels.h"
#include "game/level/parking.h"

namespace curbside {

ENG_REGISTER_COMPONENT(crash);
ENG_REGISTER_COMPONENT(WrongParking);
ENG_REGISTER_COMPONENT(ScreenShake);

void crash::bindOperations(eng::OperationTable& ops) {
    ops.add("helpout", [this] { helpout(); });
}

// Both values are static and would otherwise carry over from the previous level.
void crash::start() {
    crashcount = 3;
    LevelFail = false;
}

// insert reports false for an obstacle already in the set, which means it is still touching.
// Otherwise the gap is tested: with the car clear since 12.0 s, a touch at 12.6 is a rebound and
// one at 13.0 is a new hit. A rebound is still noted as touching, so its exit restarts the wait.
bool crash::newHit(const eng::SceneObject* o) {
    bool touching = !m_touching.insert(o).second;
    auto clear = m_clearSince.find(o);
    double now = eng::Runtime::get().time().time;
    return !touching && (clear == m_clearSince.end() || now - clear->second >= kClearSeconds);
}

void crash::onCollisionEnter(const eng::Contact& other) {
    if (other.otherTag != "obstacle") return;
    if (!newHit(other.other)) return;
    // Hits after the third are ignored, so the count stops at 0.
    if (!(crashcount > 0)) return;
    crashcount -= 1;
    eng::SceneObject* help8 = Parking::mee ? Parking::mee->Help[8] : nullptr;
    if (help8)
        eng::Runtime::get()
            .tweener()
            .scaleXY(*help8, {0.8f, 0.8f}, 0.3f)
            .setDelay(0.1f)
            .setEase("easeOutExpo");
    eng::Input::vibrate();
    if (auto* d = eng::Dashboard::current(); d && d->crashLabel)
        d->crashLabel->text = std::to_string(static_cast<int>(crashcount));
    if (Citylevels::mee && Citylevels::mee->audioSource)
        Citylevels::mee->audioSource->playOneShot(Citylevels::mee->Crashaudio, 0.3f);
    eng::DelayedCall::invoke(*this, "helpout", 2.0f);
    if (crashcount == 0) LevelFail = true;
}

void crash::onCollisionExit(const eng::Contact& other) {
    if (other.otherTag != "obstacle") return;
    m_touching.erase(other.other);
    // The world reports the end a few sub-steps after the last touch; the car was clear since then.
    double grace = eng::PhysicsWorld::kContactGraceSteps * eng::PhysicsWorld::kSubStep;
    m_clearSince[other.other] = eng::Runtime::get().time().time - grace;
}

void crash::helpout() {
    eng::SceneObject* help8 = Parking::mee ? Parking::mee->Help[8] : nullptr;
    if (help8)
        eng::Runtime::get().tweener().scaleXY(*help8, {0, 0}, 0.3f).setDelay(0.1f).setEase("easeOutExpo");
}

void WrongParking::onTriggerEnter(const eng::Contact& other) {
    Parking* p = Parking::mee;
    if (!p) return;
    if (other.otherName == "back") {
        p->backhit = true;
    } else if (other.otherName == "backwrong") {
        // The wrong-way collider cancels the back flag and the count, and the light, spot colour
        // and waiting canvas follow.
        p->backhit = false;
        p->parkcount = 0;
        p->ingamelight->intensity = 0.6f;
        p->paintSpot("yellowpark");
        p->waitcanvas->setEnabled(false);
        eng::Runtime::get().console().log("yes");
    }
}

void WrongParking::onTriggerExit(const eng::Contact& other) {
    if (other.otherName == "back" && Parking::mee) Parking::mee->markerLeft(Parking::mee->backhit);
}

void ScreenShake::bindFields(eng::FieldBinder& b) {
    b.field("strength", strength);
    b.field("seconds", seconds);
}

void ScreenShake::start() {
    m_seen = eng::Input::vibrationCount();
}

void ScreenShake::lateUpdate() {
    int now = eng::Input::vibrationCount();
    if (now != m_seen) {
        m_seen = now;
        if (!eng::Input::gamepadConnected()) m_left = seconds;
    }
    if (m_left <= 0) return;
    // Runs after the camera rig has placed the camera this frame: nudge it on top.
    m_left -= eng::Runtime::get().time().unscaledDeltaTime;
    // The shake fades linearly: with the default strength 0.25 and 0.3 s, 0.15 s left gives k =
    // 0.125. The max covers the last frame, where the subtraction can take m_left below zero.
    float k = std::max(0.0f, m_left / seconds) * strength;
    ++m_frame;
    eng::Vec3 jitter{std::sin(m_frame * 2.3f) * k, std::cos(m_frame * 3.1f) * k * 0.6f, 0};
    object().setPosition(object().position() + object().rotation().rotate(jitter));
}

} // namespace curbside
