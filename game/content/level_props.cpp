// Each level frames its spot and its route with props. Positions are worked out from the
// spot: across = distance from the spot's centre line (+ is the spot's right-hand side
// looking along its yaw), along = distance along the yaw from the spot centre.
#include "game/content/level_props.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "game/content/cars.h"
#include "game/content/level_table.h"
#include "game/content/props.h"

namespace curbside::content {

namespace {

using eng::Color;
using eng::Vec3;

const std::string& kTag = kObstacleTag;
/// Bay paint height: just above the spot's own marking.
constexpr float kBayArrowY = -0.19f;
/// A lamp's pool of light: over the bay's paint and its arrow.
constexpr float kBayLightY = -0.175f;

/// Where the lamp by the bay stands in each evening level, on the pavement at the bay's head
/// or beside it, clear of the way in; nullptr for a daylight level.
const eng::Vec2* bayLampAt(int level) {
    static const eng::Vec2 at[5] = {
        {1035.6f, 545.4f}, {1035.6f, 531.4f}, {958.1f, 538.0f}, {976.1f, 530.0f}, {1012.9f, 566.0f}};
    return level >= 11 && level <= 15 ? &at[level - 11] : nullptr;
}

class Props {
  public:
    explicit Props(int level) : m_info(levelInfo(level)) {}

    /// World point at ACROSS, ALONG in the spot's frame.
    Vec3 spot(float across, float along) const {
        return fromFrame({m_info.anchor.x, kRoadY, m_info.anchor.y}, m_info.spotYaw, {across, 0, along});
    }

    void cone(Vec3 p) { m_list.push_back(coneEntry(name("Cone"), {p.x, kRoadY, p.z}, kTag)); }
    void coneAt(float x, float z) { cone({x, kRoadY, z}); }
    void car(float x, float z, float yaw, int model, uint32_t paint) {
        m_list.push_back(parkedCarEntry(name("ParkedCar"), {x, kRoadY, z}, yaw, model, rgb(paint), kTag));
    }
    void barrier(float x, float z, float yaw, float length) {
        m_list.push_back(barrierEntry(name("Barrier"), {x, kRoadY, z}, yaw, length, kTag));
    }
    void roadBlock(float x, float z, float yaw, float length) {
        m_list.push_back(roadBlockEntry(name("RoadBlock"), {x, kRoadY, z}, yaw, length, kTag));
    }
    void bollard(float x, float z, float ground = kRoadY) {
        m_list.push_back(bollardEntry(name("Bollard"), {x, ground, z}, kTag));
    }
    void planter(float x, float z, float size, float ground = kRoadY) {
        m_list.push_back(planterEntry(name("Planter"), {x, ground, z}, size, kTag));
    }
    /// The lit lamp that stands by the bay in the evening district (see bayLampAt).
    void bayLamp() {
        const eng::Vec2& at = *bayLampAt(m_info.level);
        Vec3 bay = spot(0, 0);
        float yaw = std::atan2(bay.x - at.x, bay.z - at.y) * 180.0f / eng::kPi;
        m_list.push_back(parkLampEntry(name("BayLamp"), {at.x, kKerbTopY, at.y}, yaw));
    }
    /// Cones down both long sides of the spot, at ALONG positions, ACROSS from its centre line.
    void coneSides(float across, std::initializer_list<float> alongs, bool right = true, bool left = true) {
        for (float a : alongs) {
            if (right) cone(spot(across, a));
            if (left) cone(spot(-across, a));
        }
    }

    json take() { return std::move(m_list); }

  private:
    std::string name(const std::string& base) { return base + std::to_string(++m_count); }
    const LevelInfo& m_info;
    json m_list = json::array();
    int m_count = 0;
};

// Paints for the parked cars, so rows never look cloned.
constexpr uint32_t kRed = 0xb8322a, kBlue = 0x2c5aa0, kSilver = 0xc3c7cc, kBlack = 0x1f2226,
                   kWhite = 0xeceff1, kGreen = 0x2f7d4f, kBeige = 0xd8c9a3, kTeal = 0x16a085,
                   kMaroon = 0x7b2d26, kGray = 0x6c7378;

json level1() {
    // Forward into a bay 9 m ahead: cones mark the far half and the end, the entry stays open.
    // The start lane runs along the bay's right-hand side (+across), so the cones there stand
    // back beyond it, and the end cone sits on the far side: driven straight off the start the
    // car passes them all.
    Props p(1);
    p.coneSides(2.1f, {-2.6f, -0.8f}, false, true);
    p.coneSides(3.3f, {-2.6f, -0.8f}, true, false);
    p.cone(p.spot(-0.9f, -3.6f));
    return p.take();
}

json level2() {
    // The same bay between two parked cars, cones across its end. The car on the start side
    // stands back far enough to leave the lane off the start clear.
    Props p(2);
    Vec3 a = p.spot(3.4f, 0.3f), b = p.spot(-3.05f, -0.2f);
    p.car(a.x, a.z, 270, 2, kSilver);
    p.car(b.x, b.z, 90, 1, kBlue);
    p.cone(p.spot(-1.1f, -3.6f));
    p.cone(p.spot(0, -3.6f));
    p.cone(p.spot(1.1f, -3.6f));
    return p.take();
}

json level3() {
    // Drive past on the south side, turn round, come back in from the west. Everything stands
    // on the north side so the way past stays open.
    Props p(3);
    p.coneAt(974.3f, 496.6f);
    p.coneAt(976.5f, 496.6f);
    p.coneAt(978.7f, 496.6f);
    p.car(976.0f, 498.7f, 270, 8, kWhite);
    p.car(969.5f, 498.7f, 270, 2, kRed);
    p.coneAt(980.4f, 495.6f);
    return p.take();
}

json level4() {
    // Reverse 5 m into the bay behind. The bay's closed end is east (+along); the side next to
    // the start stays open so the car can swing in.
    Props p(4);
    p.coneSides(2.1f, {-2.4f, -0.6f, 1.2f, 2.6f}, true, false);
    p.coneSides(2.1f, {1.2f, 2.6f}, false, true);
    p.cone(p.spot(-1.0f, 3.6f));
    p.cone(p.spot(1.0f, 3.6f));
    return p.take();
}

json level5() {
    // Reverse between two parked cars, a van behind the bay.
    Props p(5);
    p.car(974.5f, 498.9f, 270, 2, kBlack);
    p.car(973.3f, 492.4f, 90, 3, kRed);
    p.car(980.4f, 495.3f, 270, 1, kGreen);
    return p.take();
}

json level6() {
    // Turn round in the crossing and drive forward into a coned bay beside a parked car.
    Props p(6);
    p.coneSides(2.1f, {-2.4f, -0.8f, 0.8f, 2.4f});
    p.cone(p.spot(-1.0f, -3.6f));
    p.cone(p.spot(1.0f, -3.6f));
    p.car(975.0f, 499.0f, 270, 4, kGray);
    p.car(975.5f, 490.6f, 90, 8, kWhite);
    return p.take();
}

json level7() {
    // Pass the bay, weave through the cones, turn round and come back into it.
    // The bay's closed end faces the start; its cones keep out of the lane off the start.
    Props p(7);
    p.coneSides(2.1f, {-2.4f, -0.6f, 1.2f}, true, false);
    p.cone(p.spot(0, -3.6f));
    p.cone(p.spot(0.9f, -3.6f));
    p.coneAt(955.5f, 572.0f);
    p.coneAt(958.5f, 574.2f);
    p.coneAt(958.5f, 569.8f);
    p.coneAt(961.0f, 572.0f);
    p.car(950.0f, 576.3f, 270, 2, kBeige);
    return p.take();
}

json level8() {
    // Round the block: road works half close the short cut down x = 967, parked cars line
    // z = 494, and the bay itself is coned.
    Props p(8);
    p.barrier(963.8f, 506.0f, 0, 4.8f);
    p.coneAt(962.0f, 508.5f);
    p.coneAt(964.0f, 508.8f);
    p.coneAt(962.0f, 503.5f);
    p.coneAt(964.0f, 503.2f);
    p.coneSides(2.1f, {-2.4f, -0.6f});
    p.cone(p.spot(0, -3.6f));
    p.car(976.0f, 489.7f, 90, 2, kBlue);
    p.car(983.0f, 489.7f, 90, 7, kMaroon);
    p.car(969.5f, 498.9f, 270, 1, kSilver);
    p.coneAt(955.0f, 519.0f);
    p.coneAt(985.0f, 519.0f);
    return p.take();
}

json level9() {
    // A perpendicular bay in a row of parked cars, bollards guarding the street corner.
    Props p(9);
    p.car(986.61f, 525.2f, 0, 2, kSilver);
    p.car(983.81f, 525.0f, 180, 8, kWhite);
    p.car(978.21f, 525.1f, 0, 4, kGreen);
    p.bollard(991.65f, 524.0f);
    p.bollard(991.65f, 527.3f);
    p.planter(992.2f, 530.0f, 1.0f);
    return p.take();
}

json level10() {
    // Turn round and park along the north kerb in the gap between two cars.
    Props p(10);
    p.car(983.5f, 497.3f, 90, 4, kBlack);
    p.car(971.7f, 497.3f, 90, 2, kRed);
    p.cone(p.spot(2.1f, -1.5f));
    p.cone(p.spot(2.1f, 1.5f));
    return p.take();
}

json level11() {
    // Turn left off the street into a car-park bay.
    Props p(11);
    p.car(1030.6f, 546.8f, 90, 2, kBlue);
    p.car(1030.4f, 538.4f, 270, 3, kRed);
    p.car(1030.5f, 552.4f, 90, 6, kWhite);
    p.cone(p.spot(0, -3.7f));
    p.bayLamp();
    return p.take();
}

json level12() {
    // The same car park, a bay squeezed between two cars.
    Props p(12);
    p.car(1030.5f, 527.2f, 90, 4, kGray);
    p.car(1030.5f, 532.8f, 270, 2, kSilver);
    p.car(1030.4f, 535.6f, 90, 7, kMaroon);
    p.car(1030.6f, 541.2f, 90, 8, kWhite);
    p.cone(p.spot(0, -3.7f));
    p.bayLamp();
    return p.take();
}

json level13() {
    // Parallel park on the right between two parked cars.
    Props p(13);
    p.car(961.5f, 544.0f, 180, 2, kBlack);
    p.car(961.5f, 532.0f, 180, 1, kTeal);
    p.car(961.5f, 526.3f, 180, 4, kBeige);
    p.bollard(958.6f, 535.5f, kKerbTopY);
    p.bollard(958.6f, 540.5f, kKerbTopY);
    p.bayLamp();
    return p.take();
}

json level14() {
    // Parallel park on the left, a tighter gap.
    Props p(14);
    p.car(972.5f, 535.7f, 180, 2, kRed);
    p.car(972.5f, 524.4f, 180, 8, kWhite);
    p.car(972.5f, 541.9f, 180, 3, kBlue);
    p.bollard(975.6f, 528.0f, kKerbTopY);
    p.bollard(975.6f, 532.0f, kKerbTopY);
    p.bayLamp();
    return p.take();
}

json level15() {
    // Turn round, then parallel park facing north in a tight gap closed by cones.
    Props p(15);
    p.car(1016.0f, 560.5f, 0, 2, kGray);
    p.car(1016.0f, 553.6f, 0, 7, kGreen);
    p.coneAt(1015.0f, 569.7f);
    p.coneAt(1016.2f, 569.7f);
    p.coneAt(1017.4f, 569.7f);
    p.coneAt(1018.5f, 569.2f);
    p.bollard(1013.4f, 558.0f, kKerbTopY);
    p.bollard(1013.4f, 563.5f, kKerbTopY);
    p.bayLamp();
    return p.take();
}

/// The lamp's pool of light over the bay: a soft warm circle stretched along the bay, centred
/// a little toward the lamp. Seen from the bay's open end it is drawn before the bay's own paint,
/// which then shows its colours on the lit road.
json bayLight(int level) {
    const LevelInfo& l = levelInfo(level);
    const eng::Vec2& lamp = *bayLampAt(level);
    const float k = 0.2f;
    Look light = look(Color{1, 0.93f, 0.8f, 0.75f}, "lamp_pool");
    light.unlit = true;
    return groundQuad("BayLight", l.anchor.x + (lamp.x - l.anchor.x) * k, kBayLightY,
                      l.anchor.y + (lamp.y - l.anchor.y) * k, {kSpotWidth + 2.4f, kSpotLength + 2.8f},
                      l.spotYaw, light)
        .get();
}

/// The painted arrow of a bay: 1 m wide and 3.2 m long, in the middle of the spot, pointing
/// the way the parked car must face.
json bayArrow(int level) {
    const LevelInfo& l = levelInfo(level);
    // The arrow texture's tip lies along the quad's far end, which groundQuad turns away from
    // its yaw, so the quad is laid out facing the other way.
    Look paint = look(rgb(0xffffff), "road_arrow");
    return groundQuad("BayArrow", l.anchor.x, kBayArrowY, l.anchor.y, {1.0f, 3.2f}, l.parkedYaw + 180, paint)
        .get();
}

} // namespace

json levelPaintEntries(int level) {
    levelInfo(level); // throws for a level outside 1..15
    json out = json::array();
    if (level == 1) out.push_back(bayArrow(1)); // the help card promises it on the tutorial bay
    if (bayLampAt(level)) out.push_back(bayLight(level));
    return out;
}

json levelPropEntries(int level) {
    using Maker = json (*)();
    static const Maker makers[15] = {level1, level2,  level3,  level4,  level5,  level6,  level7, level8,
                                     level9, level10, level11, level12, level13, level14, level15};
    levelInfo(level); // throws for a level outside 1..15
    return makers[level - 1]();
}

} // namespace curbside::content
