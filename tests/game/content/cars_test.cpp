// The ten player cars: distinct tuning, the parts the game finds by name, markers at the nose
// and tail, and parked-car props whose collider covers the model.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/content/cars.h"
#include "game/content/entry_geometry.h"

using namespace curbside::content;

namespace {

const json* child(const json& e, const std::string& name) {
    if (!e.contains("children")) return nullptr;
    for (auto& c : e["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

const json* component(const json& e, const std::string& type) {
    if (!e.contains("components")) return nullptr;
    for (auto& c : e["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

class PlayerCar : public ::testing::TestWithParam<int> {};

} // namespace

TEST(CarSpecs, TenCarsEachTunedDifferently) {
    std::set<std::tuple<float, float, float, float>> seen;
    std::set<std::string> models;
    for (auto& s : carSpecs()) {
        seen.insert({s.mass, s.engineForce, s.maxSpeed, s.bodySize.z});
        models.insert(s.model);
        EXPECT_LT(s.wheelBase, s.bodySize.z - 2 * s.wheelRadius)
            << s.model << ": wheels stick out of the body";
        EXPECT_LT(s.trackWidth, s.bodySize.x) << s.model;
        EXPECT_GT(s.brakeForce, 0) << s.model;
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(models.size(), 10u);
    EXPECT_THROW(carSpec(0), std::out_of_range);
    EXPECT_THROW(carSpec(11), std::out_of_range);
}

TEST_P(PlayerCar, HasControllerBodyWheelsAndMarkers) {
    int index = GetParam();
    const CarSpec& s = carSpec(index);
    json car = playerCarEntry(index, "car" + std::to_string(index), {985.35f, 0.88f, 493.11f}, 270, false);
    EXPECT_EQ(car["name"], "car" + std::to_string(index));
    EXPECT_EQ(car["active"], false);
    EXPECT_EQ(car["euler"][1], 270);

    const json* ctl = component(car, "CarController");
    ASSERT_NE(ctl, nullptr);
    for (const char* f : {"mass", "bodySize", "wheelBase", "trackWidth", "wheelRadius", "suspensionRest",
                          "steeringLock", "engineForce", "reverseForce", "brakeForce", "maxSpeed"})
        EXPECT_TRUE(ctl->contains(f)) << f;
    const json* hum = component(car, "EngineSound");
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ((*hum)["clip"], "engine_loop");
    const json* body = component(car, "Rigidbody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ((*body)["mass"], (*ctl)["mass"]);
    const json* chassis = component(car, "BoxCollider");
    ASSERT_NE(chassis, nullptr);
    EXPECT_FALSE(chassis->value("isTrigger", false));
    EXPECT_TRUE(ctl->value("bodyFromColliders", false)) << "the body's own blocks make the car solid";

    for (const char* w : {"wheelFL", "wheelFR", "wheelRL", "wheelRR"}) {
        const json* wheel = child(car, w);
        ASSERT_NE(wheel, nullptr) << w;
        float x = (*wheel)["position"][0], z = (*wheel)["position"][2];
        EXPECT_NEAR(std::fabs(x), s.trackWidth / 2, 1e-4) << w;
        EXPECT_NEAR(std::fabs(z), s.wheelBase / 2, 1e-4) << w;
        EXPECT_EQ(x < 0, w[6] == 'L') << w << ": facing +z, the car's left is -x";
        EXPECT_EQ(z > 0, w[5] == 'F') << w << ": the front axle is at the nose (+z)";
    }

    // Nose and tail markers; the right-way pair on the car's right (+x), the wrong-way pair on
    // its left, so a car entering the spot the right way never passes a wrong-way marker
    // through the spot's triggers.
    float l = s.bodySize.z;
    struct Marker {
        const char* name;
        bool right;
        float z;
    } markers[] = {{"front", true, l / 2 - 0.15f},
                   {"backwrong", false, l / 2 - 0.15f},
                   {"back", true, -l / 2 + 0.15f},
                   {"frontwrong", false, -l / 2 + 0.15f}};
    for (auto& m : markers) {
        const json* o = child(car, m.name);
        ASSERT_NE(o, nullptr) << m.name;
        EXPECT_NEAR((*o)["position"][2].get<float>(), m.z, 1e-4) << m.name;
        EXPECT_EQ((*o)["position"][0].get<float>() > 0, m.right) << m.name;
        const json* trig = component(*o, "BoxCollider");
        ASSERT_NE(trig, nullptr) << m.name;
        EXPECT_TRUE((*trig)["isTrigger"].get<bool>()) << m.name;
        EXPECT_LE((*trig)["size"][0].get<float>(), 0.4f) << m.name << " is a small marker";
    }

    // The model moves with the car, so nothing of it is static; headlights sit at the nose.
    json atOrigin = playerCarEntry(index, "c", {0, 0, 0}, 0, false);
    for (auto& p : flatten(json::array({atOrigin}))) {
        if (!p.isCollider) EXPECT_FALSE(p.isStatic) << p.path;
        if (p.path.find("headlight") != std::string::npos) EXPECT_GT(p.box.lo.z, l / 2 - 0.3f) << p.path;
        if (p.path.find("taillight") != std::string::npos) EXPECT_LT(p.box.hi.z, -l / 2 + 0.3f) << p.path;
    }
}

INSTANTIATE_TEST_SUITE_P(AllCars, PlayerCar, ::testing::Range(1, 11));

namespace {

/// Bounds of the solid blocks and of the visible body (every mesh but the wheels) of one car.
struct BodyAndSolids {
    Box3 solid, seen;
    std::vector<Box3> solids, seenParts;
};

BodyAndSolids bodyAndSolids(const json& car, bool withWheels) {
    BodyAndSolids b;
    for (auto& p : flatten(json::array({car}))) {
        if (p.isTrigger) continue;
        if (p.isCollider) {
            b.solids.push_back(p.box);
            b.solid.add(p.box.lo), b.solid.add(p.box.hi);
        } else if (p.path.find("/Hit") != std::string::npos) {
            continue; // the hidden hit effects are no part of the body
        } else if (withWheels || p.path.find("/wheel") == std::string::npos) {
            b.seenParts.push_back(p.box);
            b.seen.add(p.box.lo), b.seen.add(p.box.hi);
        }
    }
    return b;
}

/// Highest top, lowest bottom and widest side of BOXES over the slab of the car from Z0 to Z1.
struct Section {
    float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
    bool any = false;
};
Section sectionOver(const std::vector<Box3>& boxes, float z0, float z1) {
    Section s;
    for (auto& b : boxes)
        if (b.lo.z <= z1 && z0 <= b.hi.z) {
            s.any = true;
            s.top = std::max(s.top, b.hi.y), s.bottom = std::min(s.bottom, b.lo.y);
            s.left = std::min(s.left, b.lo.x), s.right = std::max(s.right, b.hi.x);
        }
    return s;
}

} // namespace

TEST(CarBodies, SolidWithinFiveCentimetresOfTheVisibleBodyOnAllSides) {
    // Hits land where the car is seen: the solid blocks' outline matches the body on all six
    // sides, and along the car the solid top follows the bonnet, the cabin and any wing or
    // sign, so nothing rides invisibly above the bonnet and no part stands outside the solid.
    const float tol = 0.05f;
    for (int model = 1; model <= 10; ++model)
        for (bool parked : {false, true}) {
            json car = parked ? parkedCarEntry("P", {0, 0, 0}, 0, model, {1, 0, 0, 1}, "obstacle")
                              : playerCarEntry(model, "C", {0, 0, 0}, 0, false);
            // A parked car's wheels are part of the obstacle; a player car rolls on rays.
            BodyAndSolids b = bodyAndSolids(car, parked);
            std::string what = std::string(parked ? "parked " : "player ") + carSpec(model).model;
            ASSERT_FALSE(b.solids.empty()) << what;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(b.solid.lo[axis], b.seen.lo[axis], tol)
                    << what << " axis " << axis << " low side";
                EXPECT_NEAR(b.solid.hi[axis], b.seen.hi[axis], tol)
                    << what << " axis " << axis << " high side";
            }
            // Across each slice of the car, the solid reaches the body seen within 5 cm of it
            // (along the car too) and the body seen there stays within 5 cm of the solid.
            for (float z = b.seen.lo.z; z <= b.seen.hi.z; z += 0.05f) {
                Section solid = sectionOver(b.solids, z, z),
                        seenNear = sectionOver(b.seenParts, z - tol, z + tol);
                Section seen = sectionOver(b.seenParts, z, z),
                        solidNear = sectionOver(b.solids, z - tol, z + tol);
                if (solid.any)
                    EXPECT_LE(solid.top, seenNear.top + tol) << what << " solid above the body at z " << z;
                if (!seen.any) continue;
                ASSERT_TRUE(solidNear.any) << what << " z " << z;
                EXPECT_GE(solidNear.top, seen.top - tol) << what << " body above the solid at z " << z;
                EXPECT_LE(solidNear.bottom, seen.bottom + tol) << what << " body below the solid at z " << z;
                EXPECT_LE(solidNear.left, seen.left + tol) << what << " body left of the solid at z " << z;
                EXPECT_GE(solidNear.right, seen.right - tol) << what << " body right of the solid at z " << z;
            }
        }
}

TEST(ParkedCars, StandOnTheRoadWithTheirTag) {
    for (int model = 1; model <= 10; ++model) {
        json car = parkedCarEntry("P", {0, -0.25f, 0}, 90, model, {1, 0, 0, 1}, "obstacle");
        EXPECT_EQ(car["tag"], "obstacle");
        for (auto& p : flatten(json::array({car}))) {
            if (p.isCollider) {
                EXPECT_EQ(p.tag, "obstacle") << "model " << model << " " << p.path;
                continue;
            }
            EXPECT_TRUE(p.isStatic) << p.path;
            EXPECT_GE(p.box.lo.y, -0.26f) << "model " << model << " " << p.path << " sinks into the road";
            if (p.path.find("/tyre") != std::string::npos)
                EXPECT_NEAR(p.box.lo.y, -0.25f, 0.01f) << "model " << model << " tyres touch the road";
        }
    }
}
