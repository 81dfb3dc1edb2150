/*
 * Works out where the parking spot lies relative to the camera and, when it is out of view, puts
 * an arrow on a rectangle inside the screen's edge. lateUpdate gathers the car, camera and spot,
 * turns the spot into the camera's frame and passes it to placeFor, which does the geometry
 * without touching the scene. An empty result hides both arrow and label. The direction is taken
 * from the camera, but the distance shown is measured from the car.
 */
#include "game/level/spot_pointer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layout.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/car_change.h"
#include "game/level/parking.h"

namespace curbside {

ENG_REGISTER_COMPONENT(SpotPointer);

namespace {
constexpr float kEdgeX = 0.82f, kEdgeY = 0.68f; ///< where the arrow runs round the screen (of half size)
constexpr float kInViewX = 0.92f, kInViewY = 0.9f;
constexpr float kLabelInset = 85; ///< UI units from the arrow toward the centre
} // namespace

void SpotPointer::bindFields(eng::FieldBinder& b) {
    b.field("Pointer", Pointer);
    b.field("PointerLabel", PointerLabel);
}

std::optional<SpotPointer::Placement> SpotPointer::placeFor(eng::Vec3 t, float fovDeg, float aspect) {
    float tanH = std::tan(fovDeg * 0.5f * eng::kDegToRad);
    eng::Vec2 d;
    // Projection divides by depth, so points nearer than 0.3 m or behind are kept out: a tiny z
    // would blow the result up and a negative one would mirror it.
    if (t.z > 0.3f) {
        eng::Vec2 ndc{t.x / (t.z * tanH * aspect), t.y / (t.z * tanH)};
        if (std::fabs(ndc.x) < kInViewX && std::fabs(ndc.y) < kInViewY) return std::nullopt;
        d = ndc;
    } else {
        // Behind the camera: point by the side it lies on, toward the bottom of the screen.
        d = {t.x, std::min(t.y, -0.2f * std::fabs(t.x) - 0.1f)};
    }
    // In UI units, then out to the edge band.
    eng::Vec2 ui{d.x * eng::Canvas::kReferenceWidth * 0.5f, d.y * eng::Canvas::kReferenceHeight * 0.5f};
    float len = std::hypot(ui.x, ui.y);
    if (len < 1e-4f) ui = {0, -1}, len = 1;
    eng::Vec2 dir{ui.x / len, ui.y / len};
    float hx = kEdgeX * eng::Canvas::kReferenceWidth * 0.5f,
          hy = kEdgeY * eng::Canvas::kReferenceHeight * 0.5f;
    // Distance along dir to the nearer side of the rectangle, here 524.8 by 244.8 units in half
    // size. A direction of (1, 0) stops at x = 524.8; the 1e9 stands in for a side that a parallel
    // direction never meets.
    float reach = std::min(std::fabs(dir.x) > 1e-4f ? hx / std::fabs(dir.x) : 1e9f,
                           std::fabs(dir.y) > 1e-4f ? hy / std::fabs(dir.y) : 1e9f);
    Placement p;
    p.position_ui = {dir.x * reach, dir.y * reach};
    // atan2 measures from the right, the sprite points up, hence the 90: an arrow to the right
    // gets -90, a clockwise quarter turn.
    p.turnDeg = std::atan2(dir.y, dir.x) * eng::kRadToDeg - 90;
    return p;
}

void SpotPointer::lateUpdate() {
    if (!Pointer) return;
    auto& rt = eng::Runtime::get();
    const Parking* p = Parking::mee;
    eng::CarController* car = eng::CarController::current();
    // A missing Parking counts as ended, because p is dereferenced below.
    bool ended = !p || p->nextlvl || p->crashretrylvl || p->timeretrylvl;
    eng::SceneObject* camObj = rt.findFirstWithTag("MainCamera");
    eng::Camera* cam = camObj ? camObj->getComponent<eng::Camera>() : nullptr;
    std::optional<Placement> place;
    if (!ended && car && CarChange::GameStart && p->parkpoint && cam) {
        // The conjugate undoes the camera's rotation, taking the world offset into its frame.
        eng::Vec3 t_cs = camObj->rotation().conjugate().rotate(p->parkpoint->position() - camObj->position());
        float aspect = cam->aspect > 0 ? cam->aspect
                                       : static_cast<float>(eng::UiLayout::screenWidth()) /
                                             static_cast<float>(std::max(1, eng::UiLayout::screenHeight()));
        place = placeFor(t_cs, cam->fieldOfView, aspect);
    }
    Pointer->setActive(place.has_value());
    if (PointerLabel) PointerLabel->object().setActive(place.has_value());
    // Past this point p, its parkpoint and car are known to be non-null, as a placement is made
    // only with all three.
    if (!place) return;
    Pointer->setLocalPosition({place->position_ui.x, place->position_ui.y, 0});
    Pointer->setLocalEuler({0, 0, place->turnDeg});
    if (PointerLabel) {
        eng::Vec2 c = place->position_ui;
        float len = std::max(1.0f, std::hypot(c.x, c.y));
        // Pulls the label toward the centre: an arrow at (524.8, 0) puts it at (439.8, 0).
        PointerLabel->object().setLocalPosition(
            {c.x - c.x / len * kLabelInset, c.y - c.y / len * kLabelInset, 0});
        eng::Vec3 d = p->parkpoint->position() - car->object().position();
        PointerLabel->text = std::to_string(static_cast<int>(std::lround(std::hypot(d.x, d.z)))) + " m";
    }
}

} // namespace curbside
