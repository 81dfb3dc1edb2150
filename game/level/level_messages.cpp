/*
 * Picks a single message from the state of the parking controller and the pause pages, then sets
 * the message images, the wrong-way label and the HUD canvases to match. lateUpdate reads that
 * state through Parking::mee and pause::mee and does nothing until a Parking exists. It judges a
 * help image by its scale but hides it by its alpha, so hiding a message does not alter the next
 * frame's choice.
 */
#include "game/level/level_messages.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/touch_controls.h"
#include "game/level/parking.h"
#include "game/level/pause.h"

namespace curbside {

ENG_REGISTER_COMPONENT(LevelMessages);

namespace {

/// Within this distance (m) of the spot a yellow spot means the car came in the wrong way.
constexpr float kWrongWayRadius = 8;

bool onScreen(const eng::SceneObject* o) {
    return o && o->activeInHierarchy() && std::fabs(o->localScale().x) > 0.05f &&
           std::fabs(o->localScale().y) > 0.05f;
}

bool canvasOn(const eng::Canvas* c) {
    return c && c->enabled() && c->object().activeInHierarchy();
}

void showImage(eng::SceneObject* o, bool on) {
    if (!o) return;
    if (auto* img = o->getComponent<eng::Image>()) img->color.a = on ? 1.0f : 0.0f;
}

// Needs the texture Parking paints on a "frontwrong" contact and a car close by. Height is
// ignored: offsets of 3 in x and 4 in z give 5, inside the radius.
bool wrongWay(const Parking& p) {
    if (!p.parkpoint) return false;
    auto* r = p.parkpoint->getComponent<eng::MeshRenderer>();
    if (!r || r->texture() != "yellowpark") return false;
    auto* car = eng::CarController::current();
    if (!car) return false;
    eng::Vec3 d = car->object().position() - p.parkpoint->position();
    return std::hypot(d.x, d.z) < kWrongWayRadius;
}

} // namespace

void LevelMessages::bindFields(eng::FieldBinder& b) {
    b.field("MessageLabel", MessageLabel);
    b.field("MessagePanel", MessagePanel);
    b.field("HUD", HUD);
    b.field("Hints", Hints);
}

void LevelMessages::lateUpdate() {
    const Parking* p = Parking::mee;
    if (!p) return;
    bool ended = p->lvlcomplete && p->lvlcomplete->activeInHierarchy();
    const pause* pg = pause::mee;
    bool page = ended || (pg && (canvasOn(pg->pausepage) || canvasOn(pg->Stagepage)));

    bool hintUp = onScreen(p->Help[6]) || onScreen(p->Help[7]);
    // The first match wins, so the order of the tests is the priority. The wrong-way test also
    // needs both failure flags clear, because after a crash the ending page waits a second for
    // lvlfailpage and the hint could show in that gap.
    if (ended)
        m_shown = Shown::Ending;
    else if (canvasOn(p->parkdonecanvas))
        m_shown = Shown::Parked;
    else if (canvasOn(p->waitcanvas))
        m_shown = Shown::CountingIn;
    else if (wrongWay(*p) && !p->crashretrylvl && !p->timeretrylvl)
        m_shown = Shown::WrongWay;
    else if (onScreen(p->Help[8]))
        m_shown = Shown::Hit;
    else if (onScreen(p->Help[9]))
        m_shown = Shown::TenSeconds;
    else if (hintUp)
        m_shown = Shown::StartHint;
    else
        m_shown = Shown::None;

    showImage(p->Help[6], m_shown == Shown::StartHint);
    showImage(p->Help[7], m_shown == Shown::StartHint);
    showImage(p->Help[8], m_shown == Shown::Hit);
    showImage(p->Help[9], m_shown == Shown::TenSeconds);
    bool hint = m_shown == Shown::WrongWay;
    if (MessageLabel) MessageLabel->text = hint ? kWrongWayText : "";
    if (MessagePanel) MessagePanel->setActive(hint);

    // Full-screen pages cover the driving HUD.
    if (HUD) HUD->setEnabled(!page);
    if (Hints) Hints->setEnabled(!page);
    if (auto* car = eng::CarController::current())
        if (auto* t = car->touchControls(); t && page) t->setVisible(false);
}

} // namespace curbside
