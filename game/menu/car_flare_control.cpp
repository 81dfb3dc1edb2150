/*
 * Cross-fades two pairs of lens flares by the camera's world x. start() caches the flares of the
 * four light objects, and update() fetches the camera through the menu record each frame, doing
 * nothing while no menu controller is registered.
 */
#include "game/menu/car_flare_control.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "game/menu/menu.h"

namespace curbside {

ENG_REGISTER_COMPONENT(CarFlareControl);

namespace {
eng::LensFlare* flareOf(eng::SceneObject* o) {
    return o ? o->getComponent<eng::LensFlare>() : nullptr;
}

// Both flares get the same change, so a pair keeps whatever difference it began with; a missing
// flare is skipped.
void step(eng::LensFlare* a, eng::LensFlare* b, float by) {
    if (a) a->brightness += by;
    if (b) b->brightness += by;
}
} // namespace

void CarFlareControl::bindFields(eng::FieldBinder& b) {
    b.field("FrontLight1", FrontLight1);
    b.field("FrontLight2", FrontLight2);
    b.field("BackLight1", BackLight1);
    b.field("BackLight2", BackLight2);
}

void CarFlareControl::start() {
    flarefadespeed = 0.05f;
    flare1 = flareOf(FrontLight1);
    flare2 = flareOf(FrontLight2);
    flare3 = flareOf(BackLight1);
    flare4 = flareOf(BackLight2);
}

void CarFlareControl::update() {
    Menu* menu = Menu::mee ? Menu::mee->controller : nullptr;
    // flare1 and flare3 lead their pairs and are read below, so they are required; flare2 and
    // flare4 may be null.
    if (!menu || !menu->MainCamera || !flare1 || !flare3) return;
    auto cameraX = [&] { return menu->MainCamera->object().position().x; };
    // Each pair is tested on its first flare; the values are not clamped, so a pair stops at
    // the first step that reaches or passes its bound.
    if (cameraX() > 1.7f) {
        // A step may overshoot: at 0.02 it gives -0.03, the test then fails and the pair rests
        // there.
        if (flare1->brightness > 0) step(flare1, flare2, -flarefadespeed);
        if (flare3->brightness < 0.5f) step(flare3, flare4, flarefadespeed);
    }
    if (cameraX() < 1.7f) {
        if (flare1->brightness < 0.4f) step(flare1, flare2, flarefadespeed);
        if (flare3->brightness > 0) step(flare3, flare4, -flarefadespeed);
    }
}

} // namespace curbside
