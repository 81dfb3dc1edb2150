/*
 * Records a result screen together with the ending behind it, and later reapplies either. take
 * fills a plain value from the screen's objects, the Parking component, the crash state and the
 * current car. endLevel uses the facts to stop a running level in the same outcome, while putBack
 * rewrites the screen's parts; both call restoreFacts first. A Parking component or car that is
 * absent is skipped.
 */
#include "game/results/shown_result.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/crash.h"
#include "game/level/parking.h"

namespace curbside {

ShownResult ShownResult::take(eng::SceneObject& screen) {
    ShownResult r;
    screen.visit([&](eng::SceneObject& o) {
        Part p;
        // Parts are kept by path and not by pointer, so putBack can look them up afresh and skip
        // those it does not find.
        p.path = o.path();
        p.active = o.activeSelf();
        // Text and sprite stay unset on objects without a label or image, which differs from a
        // label showing empty text.
        if (const auto* l = o.getComponent<eng::Label>()) p.text = l->text;
        if (const auto* i = o.getComponent<eng::Image>()) p.sprite = i->sprite;
        r.parts.push_back(std::move(p));
    });
    if (const Parking* pk = Parking::mee) {
        r.nextlvl = pk->nextlvl;
        r.crashretrylvl = pk->crashretrylvl;
        r.timeretrylvl = pk->timeretrylvl;
        r.timeLeft = pk->Countdowntime;
    }
    r.parked = Parking::parked;
    r.hitsLeft = crash::crashcount;
    // Without a current car carPosition stays unset, and endLevel then leaves the car at its own
    // place and rotation.
    if (const eng::CarController* car = eng::CarController::current()) {
        r.carPosition = car->object().position();
        r.carRotation = car->object().rotation();
    }
    return r;
}

void ShownResult::restoreFacts() const {
    if (Parking* pk = Parking::mee) {
        pk->nextlvl = nextlvl;
        pk->crashretrylvl = crashretrylvl;
        pk->timeretrylvl = timeretrylvl;
        pk->Countdowntime = timeLeft;
    }
    Parking::parked = parked;
    crash::crashcount = hitsLeft;
    // Cleared whatever the outcome was; a failed ending is carried by the crashretrylvl and
    // timeretrylvl flags instead.
    crash::LevelFail = false;
}

void ShownResult::endLevel() const {
    restoreFacts();
    if (Parking* pk = Parking::mee) {
        pk->parkcount = 0;
        pk->fronthit = pk->backhit = false;
        pk->markEnded();
        // The view differs by outcome: -10 after a win, -12 after a failure.
        pk->orbitView(nextlvl ? -10.0f : -12.0f);
        // The drive's overlays go: the help page, the hit and time warnings, "hold still".
        pk->Helpout();
        for (eng::SceneObject* o : {pk->Help[8], pk->Help[9]})
            if (o) eng::Runtime::get().tweener().scaleXY(*o, {0, 0}, 0.3f).setEase("easeInExpo");
        if (pk->waitcanvas) pk->waitcanvas->setEnabled(false);
    }
    if (eng::CarController* car = eng::CarController::current()) {
        car->engineRunning = false;
        car->steeringWheelControl = false;
        // A teleport stops the body: the car stands where the attempt left it.
        car->object().teleport(carPosition.value_or(car->object().position()),
                               carPosition ? carRotation : car->object().rotation());
    }
}

void ShownResult::putBack() const {
    restoreFacts();
    auto& rt = eng::Runtime::get();
    for (const Part& p : parts) {
        eng::SceneObject* o = rt.findPath(p.path);
        if (!o) continue;
        // setActive is called just for parts whose own flag changed, so the others see no needless
        // switch.
        if (o->activeSelf() != p.active) o->setActive(p.active);
        if (auto* l = o->getComponent<eng::Label>(); l && p.text) l->text = *p.text;
        if (auto* i = o->getComponent<eng::Image>(); i && p.sprite) i->sprite = *p.sprite;
    }
}

} // namespace curbside
