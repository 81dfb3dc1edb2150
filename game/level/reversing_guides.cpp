/*
 * Predicts where the rear corners will travel at the current steering angle and draws that path on
 * the road with a fixed pool of quads. start creates the quads and colours them once; lateUpdate
 * decides whether the car is reversing, shows or hides their common root, and has place move them
 * while shown. place takes its points from pathPoint_cs, turns them into world positions and
 * stretches a quad between each pair. start and place share one order in m_quads: the left line,
 * the right line, then the cross bars.
 */
#include "game/level/reversing_guides.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/car_change.h"
#include "game/level/parking.h"

namespace curbside {

ENG_REGISTER_COMPONENT(ReversingGuides);

namespace {

constexpr float kLineWidth = 0.09f;
constexpr int kBars = 3; ///< cross bars at 1, 2 and 3 m

eng::Color colourAt(float s) {
    if (s < 1.0f) return {0.25f, 0.9f, 0.35f, 0.85f};
    if (s < 2.2f) return {1, 0.82f, 0.2f, 0.85f};
    return {0.95f, 0.25f, 0.2f, 0.85f};
}

/// Lays quad Q flat on the road from A to B (world), WIDTH across.
void layBetween(eng::MeshRenderer& q, eng::Vec3 a, eng::Vec3 b, float width) {
    eng::Vec3 d = b - a;
    // Length and heading use x and z only; a height difference between the ends is ignored.
    float len = std::hypot(d.x, d.z);
    float yaw = std::atan2(d.x, d.z) * eng::kRadToDeg;
    eng::SceneObject& o = q.object();
    o.setPosition((a + b) * 0.5f);
    // The quad is tipped flat, so its local y runs along the road and carries the length in the
    // scale below.
    o.setRotation(eng::Quat::fromEuler({-90, yaw, 0}));
    o.setLocalScale({width, std::max(len, 0.01f), 1});
}

} // namespace

eng::Vec3 ReversingGuides::pathPoint_cs(const eng::CarController& car, float steerDeg, float s, float side) {
    const auto& t = car.tuning;
    float rearAxle = -t.wheelBase * 0.5f;
    float overhang = t.bodySize.z * 0.5f - t.wheelBase * 0.5f;
    float k = std::tan(steerDeg * eng::kDegToRad) / t.wheelBase; // curvature, right positive
    float travel = -s;                                           // backwards
    // Angle the car turns through, negative when reversing with right steering. With k = 0.2 and s
    // = 2 it is -0.4, and the axle's centre moves to about x = 0.39, z = -1.95: back and to the
    // right. Nearly zero curvature takes the straight form, since the arc form divides by k.
    float a = k * travel;
    // The rear axle's centre moves on a circle; heading h and right-hand n turn with it.
    eng::Vec3 p =
        std::fabs(k) < 1e-5f ? eng::Vec3{0, 0, travel} : eng::Vec3{(1 - std::cos(a)) / k, 0, std::sin(a) / k};
    eng::Vec3 h{std::sin(a), 0, std::cos(a)};
    eng::Vec3 n{std::cos(a), 0, -std::sin(a)};
    // Sums the offsets from the chassis centre: to the rear axle, along the arc, back over the
    // overhang, then half a width sideways. At s = 0 with straight wheels, z comes to -bodySize.z
    // / 2, the bumper itself.
    return eng::Vec3{0, 0, rearAxle} + p - h * overhang + n * (side * t.bodySize.x * 0.5f);
}

void ReversingGuides::start() {
    eng::Scene* scene = object().scene();
    if (!scene) return;
    m_root = &scene->createObject("GuideLines");
    for (int i = 0; i < 2 * kSegments + kBars; ++i) {
        eng::SceneObject& o = m_root->createChild("guide" + std::to_string(i));
        auto& r = o.addComponent<eng::MeshRenderer>();
        r.mesh = "quad";
        r.castShadows = false;
        r.material.unlit = true;
        r.material.transparent = true;
        // The bars borrow the colours of segments 0, 1 and 3, whose midpoints at 0.35, 1.05 and
        // 2.45 m give green, yellow and red.
        int seg = i < 2 * kSegments ? i % kSegments : (i - 2 * kSegments) * kSegments / kBars;
        r.material.color = colourAt((seg + 0.5f) * kLength / kSegments);
        m_quads.push_back(&r);
    }
    m_root->setActive(false);
}

void ReversingGuides::place(const eng::CarController& car) {
    const eng::SceneObject& o = car.object();
    float steer = car.steeringAngle();
    // The road under the car: its chassis bottom less the wheels' reach.
    float ground = o.position().y - car.tuning.bodySize.y * 0.5f - car.tuning.wheelRadius * 0.55f + 0.04f;
    // One ground height replaces each point's own y, so the car's pitch and roll can't lift the
    // guides off the road or sink them.
    auto world = [&](float s, float side) {
        eng::Vec3 p = o.position() + o.rotation().rotate(pathPoint_cs(car, steer, s, side));
        p.y = ground;
        return p;
    };
    // 0.7 m per segment; each quad stops 0.08 m early, which leaves gaps between the dashes.
    float step = kLength / kSegments;
    for (int line = 0; line < 2; ++line) {
        float side = line == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < kSegments; ++i)
            layBetween(*m_quads[line * kSegments + i], world(i * step, side),
                       world((i + 1) * step - 0.08f, side), kLineWidth);
    }
    for (int b = 0; b < kBars; ++b) {
        float s = 1.0f + b;
        layBetween(*m_quads[2 * kSegments + b], world(s, -1), world(s, 1), kLineWidth);
    }
}

void ReversingGuides::lateUpdate() {
    if (!m_root) return;
    eng::CarController* car = eng::CarController::current();
    const Parking* p = Parking::mee;
    bool ended = p && (p->nextlvl || p->crashretrylvl || p->timeretrylvl);
    // Besides real backward motion, reverse throttle below 0.6 m/s counts, so the guides appear
    // before the car starts to roll back.
    bool reversing = car && CarChange::GameStart && !ended && car->engineRunning &&
                     (car->forwardSpeed() < -0.1f ||
                      (car->lastControls().throttle < -0.02f && car->forwardSpeed() < 0.6f));
    // The root is switched only on a change; m_shown starts false to match the inactive root that
    // start leaves.
    if (reversing != m_shown) {
        m_shown = reversing;
        m_root->setActive(reversing);
    }
    if (reversing) place(*car);
}

} // namespace curbside
