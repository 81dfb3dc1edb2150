#include "game/replay/ghost_car.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_controller.h"

namespace curbside {

ENG_REGISTER_COMPONENT(GhostCar);

namespace {
/// Copies the look of FROM's shown subtree (meshes only) under TO, see-through and shadowless;
/// adds the meshes made to LOOKS.
void copyLook(const eng::SceneObject& from, eng::SceneObject& to, std::vector<eng::MeshRenderer*>& looks) {
    for (const auto& c : from.children()) {
        if (!c->activeSelf()) continue; // hidden parts (the hit effects) stay hidden
        eng::SceneObject& child = to.createChild(c->name());
        child.setLocalPosition(c->localPosition());
        child.setLocalRotation(c->localRotation());
        child.setLocalScale(c->localScale());
        if (auto* mr = c->getComponent<eng::MeshRenderer>()) {
            auto& copy = child.addComponent<eng::MeshRenderer>();
            copy.mesh = mr->mesh;
            copy.material = mr->material;
            copy.material.transparent = true;
            copy.material.color = {0.55f, 0.8f, 1.0f, GhostCar::kAlpha};
            copy.material.emission = {0.1f, 0.15f, 0.25f, 1};
            copy.castShadows = false;
            copy.setTexture(mr->material.texture);
            looks.push_back(&copy);
        }
        copyLook(*c, child, looks);
    }
}

float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * t;
}
} // namespace

GhostCar* GhostCar::spawn(eng::Scene& scene, GhostRun run) {
    eng::SceneObject* model = scene.findPath("car" + std::to_string(run.car));
    if (!model) return nullptr;
    eng::SceneObject& ghost = scene.createObject("Ghost");
    std::vector<eng::MeshRenderer*> looks;
    copyLook(*model, ghost, looks);
    auto& g = ghost.addComponent<GhostCar>();
    g.m_looks = std::move(looks);
    g.m_run = std::move(run);
    g.show(shown);
    const GhostPose p = g.poseAt(0);
    ghost.setPosition(p.position);
    ghost.setRotation(eng::Quat::fromEuler(p.euler));
    return &g;
}

GhostPose GhostCar::poseAt(int frame) const {
    const auto& poses = m_run.poses;
    if (poses.empty()) return {};
    int i = std::max(0, frame) / kGhostPoseEvery;
    if (i + 1 >= static_cast<int>(poses.size())) return poses.back();
    float t = static_cast<float>(frame % kGhostPoseEvery) / kGhostPoseEvery;
    const GhostPose &a = poses[size_t(i)], &b = poses[size_t(i) + 1];
    return {eng::lerp(a.position, b.position, t),
            {lerpAngle(a.euler.x, b.euler.x, t), lerpAngle(a.euler.y, b.euler.y, t),
             lerpAngle(a.euler.z, b.euler.z, t)}};
}

float GhostCar::alphaAt(float distance) {
    // Two cars side by side are about 2 m apart, centre to centre: fully faded there. It fades
    // over the last stretch of an approach to a bay, kClearDistance (10 m).
    constexpr float kOverlap = 2.0f, kLeast = 0.25f;
    float t = std::clamp((distance - kOverlap) / (kClearDistance - kOverlap), 0.0f, 1.0f);
    return kAlpha * (kLeast + (1.0f - kLeast) * t);
}

void GhostCar::show(bool on) {
    // The ghost itself keeps driving while hidden, so it is where it should be when shown.
    for (const auto& c : object().children())
        c->setActive(on);
}

void GhostCar::update() {
    eng::CarController* car = eng::CarController::current();
    if (m_frame > 0 || (car && car->engineRunning)) ++m_frame;
    GhostPose p = poseAt(m_frame);
    object().setPosition(p.position);
    object().setRotation(eng::Quat::fromEuler(p.euler));
    float alpha = car ? alphaAt(length(p.position - car->object().position())) : kAlpha;
    for (eng::MeshRenderer* mr : m_looks)
        mr->material.color.a = alpha;
}

} // namespace curbside
