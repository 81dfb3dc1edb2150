// The city districts: sizes within budget, streets open, level areas clear, every solid
// building a collider, and every texture the city names exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/texture_library.h"
#include "game/content/city_layout.h"
#include "game/content/city_set.h"
#include "game/content/content.h"
#include "game/content/entry_geometry.h"
#include "game/content/level_table.h"

using namespace curbside::content;

namespace {

// Parameterised by district variant. Content is registered once for the suite, ahead of the tests;
// entries() builds the district anew on each call and wraps it in a one-element array, the form
// the counting and flattening helpers are given. The root is named City, which the path checks
// below depend on.
class CitySet : public ::testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() { registerAll(); }
    nlohmann::json entries() const { return nlohmann::json::array({citySetEntry(GetParam(), "City")}); }
};

// Counts a part as standing when its top is more than 5 cm above the kerb top, so low parts up to
// that height are ignored by the clearance check.
bool standing(const Part& p) {
    return p.box.hi.y > kKerbTopY + 0.05f;
}

} // namespace

TEST_P(CitySet, StaysWithinTheObjectAndTriangleBudget) {
    auto e = entries();
    int objects = countObjects(e);
    int triangles = countTriangles(e);
    EXPECT_LT(objects, 1500);
    EXPECT_GT(objects, 300) << "a district this size needs more than a handful of objects";
    EXPECT_LT(triangles, 36000);
    std::printf("[ city %d ] %d objects, about %d triangles\n", GetParam(), objects, triangles);
}

TEST_P(CitySet, IsOneStaticRootWhoseFurnitureAndParkedCarsAreObstacles) {
    // What a careful driver steers round costs a hit; the buildings, kerbs, pavements and the
    // world's edge only stop the car.
    const std::vector<std::string> obstacles{"ParkedCar", "Lamp",         "Tree",      "Bench",      "Bin",
                                             "BusStop",   "TrafficLight", "RoadBlock", "QuayBollard"};
    auto e = entries();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]["name"], "City");
    std::map<std::string, int> tagged;
    for (auto& child : e[0]["children"]) {
        std::string name = child["name"];
        // Keeps the name up to its first digit, so Lamp12 gives Lamp; a name without digits is
        // kept whole, as find_first_of then returns npos.
        std::string kind = name.substr(0, name.find_first_of("0123456789"));
        bool obstacle = std::find(obstacles.begin(), obstacles.end(), kind) != obstacles.end();
        // A child with no tag reads as an empty string, so this also fails when something outside
        // the list carries a tag.
        EXPECT_EQ(child.value("tag", ""), obstacle ? "obstacle" : "") << name;
        if (obstacle) ++tagged[kind];
    }
    // operator[] makes a zero count for a kind that never turned up, so a missing one fails here
    // with its message.
    for (const char* kind : {"ParkedCar", "Lamp", "Bench", "TrafficLight", "RoadBlock"})
        EXPECT_GT(tagged[kind], 0) << "no " << kind << " in the district";
    for (auto& p : flatten(e))
        if (!p.isCollider) {
            EXPECT_TRUE(p.isStatic) << p.path << " should be marked static for batching";
        }
}

TEST_P(CitySet, KeepsLevelSpotsAndStartsClear) {
    for (auto& p : flatten(entries())) {
        if (!standing(p)) continue;
        for (auto& z : clearZones())
            EXPECT_GE(groundDistance(p.box, z.center.x, z.center.y), z.radius)
                << p.path << " stands within " << z.radius << " m of (" << z.center.x << ", " << z.center.y
                << ")";
    }
}

TEST_P(CitySet, LevelSpotsLieOnTheRoadNotOnPavement) {
    for (auto& l : levelTable()) {
        float a = l.spotYaw * eng::kDegToRad;
        // Half extents of the axis-aligned box around the turned spot. At yaw 0 they are half the
        // width in x and half the length in z; at 90 degrees the two swap; between those the box
        // is larger than the spot, which makes the check stricter.
        float hx = std::fabs(std::sin(a)) * kSpotLength / 2 + std::fabs(std::cos(a)) * kSpotWidth / 2;
        float hz = std::fabs(std::cos(a)) * kSpotLength / 2 + std::fabs(std::sin(a)) * kSpotWidth / 2;
        for (auto& p : flatten(entries())) {
            // Colliders reaching no higher than 5 cm above the road, such as the ground itself,
            // may lie under a spot.
            if (!p.isCollider || p.box.hi.y <= kRoadY + 0.05f) continue;
            EXPECT_FALSE(p.box.overlapsXZ(l.anchor.x - hx, l.anchor.y - hz, l.anchor.x + hx, l.anchor.y + hz))
                << "level " << l.level << "'s spot overlaps " << p.path;
        }
    }
}

TEST_P(CitySet, StreetsAreOpenFromEndToEnd) {
    auto parts = flatten(entries());
    Rect b = cityBounds();
    for (auto& s : streets()) {
        float lo = s.eastWest ? b.x0 : b.z0, hi = s.eastWest ? b.x1 : b.z1;
        // Walks along two lines, 3 m either side of the street's centre, in half-metre steps that
        // stay 1 m inside the city bounds. With bounds from 0 to 10, t runs from 1 to 8.5.
        for (float t = lo + 1; t < hi - 1; t += 0.5f)
            for (float off : {-3.0f, 3.0f}) {
                float x = s.eastWest ? t : s.center + off, z = s.eastWest ? s.center + off : t;
                for (auto& p : parts)
                    if (p.isCollider && p.box.hi.y > kRoadY + 0.05f) {
                        ASSERT_GT(groundDistance(p.box, x, z), 0.0f)
                            << p.path << " blocks the street at (" << x << ", " << z << ")";
                    }
            }
    }
}

TEST_P(CitySet, EveryBuildingIsSolidAndHasFacades) {
    auto parts = flatten(entries());
    int buildings = 0, facades = 0;
    for (auto& p : parts) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (p.path.rfind("City/Building", 0) == 0 && p.isCollider) {
            ++buildings;
            EXPECT_FALSE(p.isTrigger) << p.path;
            EXPECT_GT(p.box.hi.y, 5.0f) << p.path << " is too low for a building";
        }
        if (p.path.rfind("City/Facade", 0) == 0) ++facades;
    }
    EXPECT_GT(buildings, 25);
    EXPECT_GE(facades, buildings * 4);
}

TEST_P(CitySet, NamesOnlyTexturesThatExist) {
    for (auto& p : flatten(entries()))
        if (!p.texture.empty()) {
            EXPECT_TRUE(eng::TextureLibrary::has(p.texture)) << p.path << " names '" << p.texture << "'";
        }
}

TEST_P(CitySet, CoversTheDistrict) {
    // The ground must reach past the district's edges and carry a collider to drive on.
    bool ground = false;
    Rect b = cityBounds();
    for (auto& p : flatten(entries()))
        if (p.isCollider && std::fabs(p.box.hi.y - kRoadY) < 0.01f && p.box.lo.x <= b.x0 &&
            p.box.hi.x >= b.x1 && p.box.lo.z <= b.z0 && p.box.hi.z >= b.z1)
            ground = true;
    EXPECT_TRUE(ground);
}

INSTANTIATE_TEST_SUITE_P(Variants, CitySet, ::testing::Values(1, 2));

TEST(CitySetVariants, DistrictsDifferAndOthersAreRefused) {
    // Both get the same root name, so a difference in the text comes from the variant and not from
    // the label.
    auto one = citySetEntry(1, "A").dump(), two = citySetEntry(2, "A").dump();
    EXPECT_NE(one, two);
    EXPECT_EQ(one, citySetEntry(1, "A").dump()) << "the same variant must build the same city";
    EXPECT_THROW(citySetEntry(3, "A"), std::invalid_argument);
    // The evening district lights its lamps; the daytime one does not.
    EXPECT_NE(two.find("LensFlare"), std::string::npos);
    EXPECT_EQ(one.find("LensFlare"), std::string::npos);
}

TEST_P(CitySet, FurnishesItsStreets) {
    std::map<std::string, int> roots;
    auto city = entries();
    for (auto& e : city[0]["children"]) {
        std::string name = e["name"];
        // Strips trailing digits alone: BusStop3 becomes BusStop. For a name made up of digits,
        // npos + 1 wraps to 0 and the whole name goes.
        name.erase(name.find_last_not_of("0123456789") + 1);
        ++roots[name];
    }
    EXPECT_GE(roots["Lamp"], 25);
    EXPECT_GE(roots["BusStop"], 2);
    EXPECT_GE(roots["Bench"], 5);
    EXPECT_GE(roots["Tree"], GetParam() == 1 ? 20 : 5);
    EXPECT_GE(roots["ParkedCar"], 5);
    EXPECT_GE(roots["Zebra"], 20);
    if (GetParam() == 2) EXPECT_GE(roots["Container"], 4);
}

TEST_P(CitySet, LitLampsThrowAPoolOfLightUnderTheirHeads) {
    auto parts = flatten(entries());
    auto startsWith = [](const std::string& s, const char* p) { return s.rfind(p, 0) == 0; };
    // Pointers into parts, which therefore must stay unchanged while they are in use.
    std::vector<const Part*> heads, pools;
    float kerbTop = -1e9f;
    for (auto& p : parts) {
        // Paths run "City/<object>/<part>".
        std::string path = p.path.substr(p.path.find('/') + 1);
        // LampLight is tested first because it also begins with Lamp.
        if (startsWith(path, "LampLight"))
            pools.push_back(&p);
        else if (startsWith(path, "Lamp") && path.find("/head") != std::string::npos)
            heads.push_back(&p);
        if (startsWith(path, "Kerb")) kerbTop = std::max(kerbTop, p.box.hi.y);
    }
    ASSERT_FALSE(heads.empty());
    if (GetParam() == 1) {
        EXPECT_TRUE(pools.empty()) << "the daytime district's lamps are off";
        return;
    }
    EXPECT_EQ(pools.size(), heads.size());
    auto centre = [](const Box3& b) { return eng::Vec2{(b.lo.x + b.hi.x) / 2, (b.lo.z + b.hi.z) / 2}; };
    for (const Part* h : heads) {
        eng::Vec2 at = centre(h->box);
        const Part* pool = nullptr;
        // Matches by ground position, within 0.6 m of the head's centre; equal counts alone would
        // not show that each head has its pool.
        for (const Part* p : pools)
            if (std::hypot(centre(p->box).x - at.x, centre(p->box).y - at.y) < 0.6f) pool = p;
        ASSERT_NE(pool, nullptr) << h->path << " has no pool of light beneath it";
        EXPECT_EQ(pool->texture, "lamp_pool");
        EXPECT_GT(pool->box.hi.x - pool->box.lo.x, 4.0f);
        // Flat, over the kerb stones (or they would hide it where it crosses them), and low
        // enough not to be seen floating over the road.
        EXPECT_LT(pool->box.hi.y - pool->box.lo.y, 0.01f);
        EXPECT_GT(pool->box.lo.y, kerbTop);
        EXPECT_LT(pool->box.hi.y, kerbTop + 0.05f);
    }
}
