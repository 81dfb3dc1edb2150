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
    EXPECT_EQ((*chassis)["size"], (*ctl)["bodySize"]);
    EXPECT_FALSE(chassis->value("isTrigger", false));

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

TEST(ParkedCars, ColliderCoversTheModelFromTheGroundUp) {
    for (int model = 1; model <= 10; ++model) {
        json car = parkedCarEntry("P", {0, -0.25f, 0}, 90, model, {1, 0, 0, 1}, "obstacle");
        EXPECT_EQ(car["tag"], "obstacle");
        auto parts = flatten(json::array({car}));
        const Part* col = nullptr;
        for (auto& p : parts)
            if (p.isCollider) col = &p;
        ASSERT_NE(col, nullptr);
        EXPECT_NEAR(col->box.lo.y, -0.25f, 1e-4) << "model " << model << " stands on the road";
        for (auto& p : parts) {
            if (p.isCollider) continue;
            EXPECT_TRUE(p.isStatic) << p.path;
            EXPECT_GE(p.box.lo.y, -0.26f) << "model " << model << " " << p.path << " sinks into the road";
            EXPECT_GE(p.box.lo.x, col->box.lo.x - 0.12f) << "model " << model << " " << p.path;
            EXPECT_LE(p.box.hi.x, col->box.hi.x + 0.12f) << "model " << model << " " << p.path;
            EXPECT_GE(p.box.lo.z, col->box.lo.z - 0.12f) << "model " << model << " " << p.path;
            EXPECT_LE(p.box.hi.z, col->box.hi.z + 0.12f) << "model " << model << " " << p.path;
            EXPECT_LE(p.box.hi.y, col->box.hi.y + 0.05f) << "model " << model << " " << p.path;
        }
    }
}
