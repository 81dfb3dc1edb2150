// Every level must be a fair parking task: its props keep the spot (with a margin) and the
// start free, stand where props can stand, and leave a drivable way from start to spot.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "game/content/cars.h"
#include "game/content/city_layout.h"
#include "game/content/city_set.h"
#include "game/content/entry_geometry.h"
#include "game/content/level_props.h"
#include "game/content/level_table.h"
#include "game/content/props.h"

using namespace curbside::content;

namespace {

constexpr float kSpotMargin = 0.4f;
constexpr float kStartClear = 3.0f;
constexpr float kHalfCorridor = 1.5f; // a 3 m wide way

/// The spot's ground rectangle grown by MARGIN (spot yaws are multiples of 90 degrees).
Box3 spotBox(const LevelInfo& l, float margin) {
    float a = l.spotYaw * eng::kDegToRad;
    float hx = std::fabs(std::sin(a)) * kSpotLength / 2 + std::fabs(std::cos(a)) * kSpotWidth / 2 + margin;
    float hz = std::fabs(std::cos(a)) * kSpotLength / 2 + std::fabs(std::sin(a)) * kSpotWidth / 2 + margin;
    Box3 b;
    b.add({l.anchor.x - hx, -1, l.anchor.y - hz});
    b.add({l.anchor.x + hx, 3, l.anchor.y + hz});
    return b;
}

std::vector<Part> solids(const std::vector<Part>& parts) {
    std::vector<Part> out;
    for (auto& p : parts)
        if (p.isCollider && !p.isTrigger) out.push_back(p);
    return out;
}

const std::vector<Part>& citySolids(int variant) {
    static std::map<int, std::vector<Part>> cache;
    auto it = cache.find(variant);
    if (it == cache.end()) {
        std::vector<Part> all;
        for (auto& p : solids(flatten(nlohmann::json::array({citySetEntry(variant, "City")}))))
            if (p.box.hi.y > kRoadY + 0.05f) all.push_back(p); // everything but the road itself
        it = cache.emplace(variant, std::move(all)).first;
    }
    return it->second;
}

/// Breadth-first search over a 0.25 m grid of the district for a way whose every point keeps
/// HALF metres from all BLOCKERS.
bool reachable(eng::Vec2 from, eng::Vec2 to, const std::vector<Box3>& blockers, float half) {
    const float cell = 0.25f;
    Rect b = cityBounds();
    int W = int(b.width() / cell), H = int(b.depth() / cell);
    std::vector<char> blocked(size_t(W) * H, 0);
    for (auto& box : blockers) {
        int i0 = std::max(0, int((box.lo.x - half - b.x0) / cell)),
            i1 = std::min(W - 1, int((box.hi.x + half - b.x0) / cell));
        int j0 = std::max(0, int((box.lo.z - half - b.z0) / cell)),
            j1 = std::min(H - 1, int((box.hi.z + half - b.z0) / cell));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                if (groundDistance(box, b.x0 + (i + 0.5f) * cell, b.z0 + (j + 0.5f) * cell) < half)
                    blocked[size_t(j) * W + i] = 1;
    }
    auto idx = [&](eng::Vec2 p) { return std::pair{int((p.x - b.x0) / cell), int((p.y - b.z0) / cell)}; };
    auto [si, sj] = idx(from);
    auto [gi, gj] = idx(to);
    if (blocked[size_t(sj) * W + si] || blocked[size_t(gj) * W + gi]) return false;
    std::vector<char> seen(blocked.size(), 0);
    std::deque<std::pair<int, int>> q{{si, sj}};
    seen[size_t(sj) * W + si] = 1;
    while (!q.empty()) {
        auto [i, j] = q.front();
        q.pop_front();
        if (i == gi && j == gj) return true;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& o : d) {
            int ni = i + o[0], nj = j + o[1];
            if (ni < 0 || nj < 0 || ni >= W || nj >= H) continue;
            size_t k = size_t(nj) * W + ni;
            if (blocked[k] || seen[k]) continue;
            seen[k] = 1;
            q.push_back({ni, nj});
        }
    }
    return false;
}

/// The ground a car covers driven straight off LEVEL's start for RUNOUT metres: as wide as the
/// widest car with 0.15 m to spare each side, from the longest car's tail to RUNOUT past its nose.
Box3 startLane(const LevelInfo& l, float runOut) {
    float wide = 0, longest = 0;
    for (auto& c : carSpecs())
        wide = std::max(wide, c.bodySize.x), longest = std::max(longest, c.bodySize.z);
    float a = l.startYaw * eng::kDegToRad;
    eng::Vec2 f{std::sin(a), std::cos(a)}, side{f.y, -f.x};
    float half = wide / 2 + 0.15f;
    Box3 lane;
    for (float along : {-longest / 2, longest / 2 + runOut})
        for (float across : {-half, half})
            lane.add(
                {l.start.x + f.x * along + side.x * across, 0, l.start.z + f.y * along + side.y * across});
    return lane;
}

/// What stands in LEVEL's start lane among BLOCKERS (the lane runs RUNOUT metres ahead).
std::vector<std::string> inStartLane(const LevelInfo& l, float runOut, const std::vector<Part>& blockers) {
    Box3 lane = startLane(l, runOut);
    std::vector<std::string> out;
    for (auto& p : blockers)
        if (p.box.overlapsXZ(lane.lo.x, lane.lo.z, lane.hi.x, lane.hi.z)) out.push_back(p.path);
    return out;
}

/// One car length ahead at every start; level 1, the tutorial, keeps two clear.
float runOutOf(int level) {
    float longest = 0;
    for (auto& c : carSpecs())
        longest = std::max(longest, c.bodySize.z);
    return level == 1 ? 2 * longest : longest;
}

class LevelProps : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(LevelProps, KeepSpotAndStartClear) {
    const LevelInfo& l = levelInfo(GetParam());
    Box3 spot = spotBox(l, kSpotMargin);
    auto parts = flatten(levelPropEntries(l.level));
    ASSERT_FALSE(parts.empty());
    for (auto& p : parts) {
        if (!p.isCollider) continue;
        EXPECT_FALSE(p.box.overlapsXZ(spot.lo.x, spot.lo.z, spot.hi.x, spot.hi.z))
            << "level " << l.level << ": " << p.path << " stands in the spot or its 0.4 m margin";
        EXPECT_GE(groundDistance(p.box, l.start.x, l.start.z), kStartClear)
            << "level " << l.level << ": " << p.path << " is within 3 m of the car's start";
    }
}

TEST_P(LevelProps, EveryPropIsATaggedSolidObstacleThatCoversItsLooks) {
    int level = GetParam();
    auto entries = levelPropEntries(level);
    ASSERT_GE(entries.size(), 1u);
    auto parts = flatten(entries);
    for (auto& e : entries) {
        std::string name = e["name"];
        EXPECT_EQ(e.value("tag", ""), "obstacle") << name;
        const Part* collider = nullptr;
        for (auto& p : parts)
            if (p.rootName == name && p.isCollider && p.path == name) collider = &p;
        ASSERT_NE(collider, nullptr) << name << " has no collider of its own";
        EXPECT_FALSE(collider->isTrigger) << name;
        for (auto& p : parts) {
            if (p.rootName != name || p.isCollider) continue;
            // The collider is what the parking check sees, so the model must not reach beyond it.
            EXPECT_GE(p.box.lo.x, collider->box.lo.x - 0.12f) << p.path;
            EXPECT_LE(p.box.hi.x, collider->box.hi.x + 0.12f) << p.path;
            EXPECT_GE(p.box.lo.z, collider->box.lo.z - 0.12f) << p.path;
            EXPECT_LE(p.box.hi.z, collider->box.hi.z + 0.12f) << p.path;
        }
    }
}

TEST_P(LevelProps, ConesAreLightMovableBodiesAndTheRestStandsStill) {
    for (auto& e : levelPropEntries(GetParam())) {
        std::string name = e["name"];
        bool cone = name.rfind("Cone", 0) == 0;
        const nlohmann::json* body = nullptr;
        for (auto& c : e["components"])
            if (c.value("type", "") == "Rigidbody") body = &c;
        EXPECT_EQ(body != nullptr, cone) << name;
        if (body) EXPECT_LE(body->value("mass", 1.0f), 10.0f) << name;
        for (auto& p : flatten(nlohmann::json::array({e})))
            if (!p.isCollider)
                EXPECT_EQ(p.isStatic, !cone) << p.path << ": visuals follow a body only when it moves";
    }
}

TEST_P(LevelProps, StandFreeOfTheCityOnTheGround) {
    const LevelInfo& l = levelInfo(GetParam());
    const auto& city = citySolids(cityVariantOf(l.level));
    for (auto& p : solids(flatten(levelPropEntries(l.level)))) {
        float base = p.box.lo.y;
        EXPECT_TRUE(std::fabs(base - kRoadY) < 0.02f || std::fabs(base - kKerbTopY) < 0.02f)
            << p.path << " floats or sinks: base at " << base;
        for (auto& c : city) {
            bool pavement = c.box.hi.y < 0;
            if (pavement && std::fabs(base - kKerbTopY) < 0.02f) continue; // props may stand on pavement
            Box3 shrunk = c.box;
            EXPECT_FALSE(p.box.overlapsXZ(shrunk.lo.x + 0.01f, shrunk.lo.z + 0.01f, shrunk.hi.x - 0.01f,
                                          shrunk.hi.z - 0.01f))
                << "level " << l.level << ": " << p.path << " overlaps city part " << c.path;
        }
    }
}

TEST_P(LevelProps, LeaveADrivableWayFromStartToSpot) {
    const LevelInfo& l = levelInfo(GetParam());
    std::vector<Box3> blockers;
    for (auto& c : citySolids(cityVariantOf(l.level)))
        blockers.push_back(c.box);
    for (auto& p : solids(flatten(levelPropEntries(l.level))))
        blockers.push_back(p.box);
    EXPECT_TRUE(reachable({l.start.x, l.start.z}, l.anchor, blockers, kHalfCorridor))
        << "level " << l.level << ": no 3 m wide way from the start to the spot";
}

TEST_P(LevelProps, TheStartHasAClearStraightRunOut) {
    const LevelInfo& l = levelInfo(GetParam());
    std::vector<Part> blockers = citySolids(cityVariantOf(l.level));
    for (auto& p : solids(flatten(levelPropEntries(l.level))))
        blockers.push_back(p);
    for (auto& path : inStartLane(l, runOutOf(l.level), blockers))
        ADD_FAILURE() << "level " << l.level << ": " << path << " stands in the lane straight off the start";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelProps, ::testing::Range(1, 16));

TEST(LevelPropsRule, TheRunOutCheckCatchesAConeBesideTheTutorialBay) {
    // Level 1's cone row once stood 2.1 m to the bay's right, inside the start lane.
    const LevelInfo& l = levelInfo(1);
    eng::Vec3 old = fromFrame({l.anchor.x, kRoadY, l.anchor.y}, l.spotYaw, {2.1f, 0, -0.8f});
    auto cone = solids(flatten(nlohmann::json::array({coneEntry("OldCone", old, "obstacle")})));
    EXPECT_EQ(inStartLane(l, runOutOf(1), cone), std::vector<std::string>{"OldCone"});
    EXPECT_TRUE(inStartLane(l, runOutOf(1), solids(flatten(levelPropEntries(1)))).empty());
}

TEST(LevelPaint, TheTutorialBayShowsTheWayToParkWithAnArrow) {
    const LevelInfo& l = levelInfo(1);
    auto paint = levelPaintEntries(1);
    ASSERT_EQ(paint.size(), 1u);
    auto parts = flatten(paint);
    ASSERT_EQ(parts.size(), 1u);
    const Part& arrow = parts[0];
    EXPECT_EQ(arrow.texture, "road_arrow");
    EXPECT_FALSE(arrow.isCollider);
    // Inside the bay, lying on it, with its long side along the way the car parks.
    Box3 spot = spotBox(l, 0);
    EXPECT_TRUE(arrow.box.lo.x >= spot.lo.x && arrow.box.hi.x <= spot.hi.x && arrow.box.lo.z >= spot.lo.z &&
                arrow.box.hi.z <= spot.hi.z);
    EXPECT_LT(arrow.box.hi.y - arrow.box.lo.y, 0.01f);
    EXPECT_GT(arrow.box.hi.x - arrow.box.lo.x, arrow.box.hi.z - arrow.box.lo.z); // level 1 parks facing -x
    // Its tip (the texture's top, the quad's local +y) points the parked way.
    eng::Quat r =
        eng::Quat::fromEuler({paint[0]["euler"][0].get<float>(), paint[0]["euler"][1].get<float>(), 0});
    eng::Vec3 tip = r.rotate({0, 1, 0});
    float a = l.parkedYaw * eng::kDegToRad;
    EXPECT_GT(tip.x * std::sin(a) + tip.z * std::cos(a), 0.99f);
    for (int level = 2; level <= 10; ++level)
        EXPECT_TRUE(levelPaintEntries(level).empty()) << level;
}

TEST(LevelPaint, EveningBaysLieInTheLightOfALampBesideThem) {
    for (int level = 11; level <= 15; ++level) {
        const LevelInfo& l = levelInfo(level);
        auto parts = flatten(levelPaintEntries(level));
        ASSERT_EQ(parts.size(), 1u) << level;
        const Part& pool = parts[0];
        EXPECT_EQ(pool.texture, "lamp_pool") << level;
        EXPECT_FALSE(pool.isCollider) << level;
        EXPECT_LT(pool.box.hi.y - pool.box.lo.y, 0.01f) << level;
        // The whole bay lies in the pool.
        Box3 spot = spotBox(l, 0);
        EXPECT_TRUE(pool.box.lo.x <= spot.lo.x && pool.box.hi.x >= spot.hi.x && pool.box.lo.z <= spot.lo.z &&
                    pool.box.hi.z >= spot.hi.z)
            << level;
        // Its lamp stands close by, outside the bay.
        const Part* lamp = nullptr;
        for (auto& p : flatten(levelPropEntries(level)))
            if (p.isCollider && p.rootName.rfind("BayLamp", 0) == 0) lamp = &p;
        ASSERT_NE(lamp, nullptr) << level;
        float cx = (lamp->box.lo.x + lamp->box.hi.x) / 2, cz = (lamp->box.lo.z + lamp->box.hi.z) / 2;
        EXPECT_LT(std::hypot(cx - l.anchor.x, cz - l.anchor.y), 6.0f) << level;
        EXPECT_FALSE(lamp->box.hi.x > spot.lo.x && lamp->box.lo.x < spot.hi.x && lamp->box.hi.z > spot.lo.z &&
                     lamp->box.lo.z < spot.hi.z)
            << level;
    }
}

TEST(LevelPropsRule, TheRouteCheckCatchesABlockedStreet) {
    // Walls across the street on both sides of level 1's start shut the car in.
    const LevelInfo& l = levelInfo(1);
    std::vector<Box3> blockers;
    for (auto& c : citySolids(1))
        blockers.push_back(c.box);
    for (float x : {981.0f, 990.0f}) {
        Box3 wall;
        wall.add({x, -0.25f, 487});
        wall.add({x + 0.6f, 0.8f, 501});
        blockers.push_back(wall);
    }
    EXPECT_FALSE(reachable({l.start.x, l.start.z}, l.anchor, blockers, kHalfCorridor));
}

TEST(LevelPropsRule, UnknownLevelsAreRefused) {
    EXPECT_THROW(levelPropEntries(0), std::out_of_range);
    EXPECT_THROW(levelPropEntries(16), std::out_of_range);
}
