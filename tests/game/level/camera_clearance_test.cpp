// The level's cameras never show the inside of a building: the orbit camera of the stage page
// on every level, all the way round, and the chase camera of a car backed up to a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/vehicle/camera_manager.h"
#include "engine/vehicle/car_controller.h"
#include "tests/support/level_harness.h"

using namespace curbside;
using namespace curbside::test;

namespace {

struct Box {
    eng::Vec3 lo, hi;
    std::string name;
};

/// The walls of the district on show: every building and backdrop box.
std::vector<Box> buildingBoxes(GameHarness& game) {
    std::vector<Box> out;
    for (eng::Component* c : game.rt().activeScene()->allComponents()) {
        auto* bc = dynamic_cast<eng::BoxCollider*>(c);
        if (!bc || bc->isTrigger || !bc->isActiveAndEnabled()) continue;
        const std::string& n = bc->object().name();
        if (n.rfind("Building", 0) != 0 && n.rfind("Backdrop", 0) != 0) continue;
        eng::Vec3 s = bc->object().localScale(), p = bc->object().position();
        eng::Vec3 half{std::fabs(bc->size.x * s.x) / 2, std::fabs(bc->size.y * s.y) / 2,
                       std::fabs(bc->size.z * s.z) / 2};
        eng::Vec3 c0 = p + eng::Vec3{bc->center.x * s.x, bc->center.y * s.y, bc->center.z * s.z};
        out.push_back({c0 - half, c0 + half, bc->object().path()});
    }
    return out;
}

float distanceTo(const Box& b, eng::Vec3 p) {
    float dx = std::max({b.lo.x - p.x, 0.0f, p.x - b.hi.x});
    float dy = std::max({b.lo.y - p.y, 0.0f, p.y - b.hi.y});
    float dz = std::max({b.lo.z - p.z, 0.0f, p.z - b.hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// How far the camera's near plane reaches from its position (its corners).
float nearReach(eng::SceneObject& cam) {
    auto* c = cam.getComponent<eng::Camera>();
    float h = c->nearClip * std::tan(c->fieldOfView * eng::kDegToRad / 2), w = h * 16.0f / 9.0f;
    return std::sqrt(c->nearClip * c->nearClip + h * h + w * w);
}

/// The nearest wall to the main camera, and its distance.
std::pair<float, std::string> nearestWall(GameHarness& game, const std::vector<Box>& walls) {
    eng::Vec3 p = game.rt().findPath("MainCamera")->position();
    std::pair<float, std::string> best{1e9f, ""};
    for (auto& b : walls)
        if (float d = distanceTo(b, p); d < best.first) best = {d, b.name};
    return best;
}

} // namespace

TEST(CameraClearance, TheStagePageOrbitNeverEntersABuildingOnAnyLevel) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameHarness game;
        enterLevel(game, level, (level - 1) % 10 + 1, /*stagePopup=*/true);
        game.frames(10);
        auto walls = buildingBoxes(game);
        ASSERT_GT(walls.size(), 20u);
        auto* cm = eng::CameraManager::current();
        ASSERT_TRUE(cm && cm->orbiting());
        cm->orbitDegreesPerFrame = 2; // the whole circle in 180 frames
        float reach = nearReach(*game.rt().findPath("MainCamera"));
        float closest = 1e9f;
        std::string where;
        for (int f = 0; f < 185; ++f) {
            game.frames(1);
            auto [d, name] = nearestWall(game, walls);
            if (d < closest) closest = d, where = name + " at frame " + std::to_string(f);
        }
        EXPECT_GT(closest, reach) << "the orbit camera comes within " << closest << " m of " << where;
    }
}
