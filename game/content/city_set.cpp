/*
 * Builds one of two city districts as a tree of JSON scene entries: road, pavements, paint, parked
 * cars, buildings, street furniture, road blocks and a ring of background buildings. The street
 * plan, road areas and clear zones are the same for both; a table of style values picked by the
 * variant decides textures, building mix and lighting. The builder runs its passes in a fixed
 * order, and each pass appends finished entries to one shared child list. The passes also share a
 * random stream and a name counter, so an extra draw or entry in one pass changes what later
 * passes produce. The kerb pass records the long kerb runs it lays, and the furniture pass depends
 * on that record.
 */
#include "game/content/city_set.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/content/cars.h"
#include "game/content/city_layout.h"
#include "game/content/level_table.h"
#include "game/content/noise.h"
#include "game/content/props.h"

namespace curbside::content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// The facade tiling in building() counts on this value: one texture repeat is 12.8 m tall, which
// is four storeys of 3.2 m.
constexpr float kFloor = 3.2f;        ///< storey height the facades are drawn for
constexpr float kShopFloor = 4.0f;    ///< ground-floor shop height
// Must stay above kRoadY to be visible and below kLampLightY, so that a lamp's pool falls over the
// paint and not under it.
constexpr float kPaintY = -0.235f;    ///< road paint height
constexpr float kQuayDepth = 10.0f;   ///< the harbour quay north of the evening district
constexpr float kLampReach = 1.1f;    ///< from a lamp's pole to its pool's centre, toward the road
constexpr float kLampPool = 7.0f;     ///< across a lamp's pool of light
// Kerb stones are centred at -0.165 and 0.17 m tall, so their tops are at -0.08 and a pool lies 1
// cm above them. If the stones in kerbs() change height, this must follow.
constexpr float kLampLightY = -0.07f; ///< a lamp's pool, just over the kerb stones' tops

// The style values that tell the two districts apart. The passes read most of the differences from
// here, but a few still test the variant number directly, such as the road texture and the
// harbour.
struct District {
    int variant;
    std::string pavement;
    std::string roof;
    // In a lit district building() adds "_night" to the chosen name for street walls, so each
    // facade listed there needs a second texture under that name.
    std::vector<std::string> facades;
    std::vector<std::string> shops;
    // Chance per building, not per wall; an office facade cancels the shops even when the draw
    // succeeds.
    float shopChance;
    float parkChance;
    float yardChance;
    // Range of the first draw only: building() then adds two floors to offices and caps warehouses
    // and industrial buildings at three.
    int minFloors, maxFloors;
    bool lit;
    bool darkTrees;
    float treeEvery; ///< metres between kerbside trees (0: none)
    Color ground;    ///< tint of the road, the pavements and the kerbs
    Color paintGlow; ///< light the road paint gives back (headlights on reflective paint)
};

// Tests for variant 1 only, so any other number would get the evening style; citySetEntry()
// rejects those numbers beforehand.
District district(int variant) {
    if (variant == 1)
        return {1,
                "pavement",
                "roof",
                {"facade_stone", "facade_office", "facade_brick", "facade_plaster", "facade_modern"},
                {"shop1", "shop2", "shop3", "shop4", "shop5", "shop6"},
                0.65f,
                0.14f,
                0.0f,
                2,
                7,
                false,
                false,
                12,
                rgb(0xffffff),
                {0, 0, 0, 1}};
    // The warehouse facade is listed twice to double its weight: it takes two of the four equally
    // likely places. A park chance of 0 turns parks off here, as the yard chance of 0 does for
    // yards in the other district.
    return {2,
            "pavement_dark",
            "roof_dark",
            {"facade_warehouse", "facade_industrial", "facade_flats", "facade_warehouse"},
            {"shop_bar", "shop_garage", "shop_fish"},
            0.3f,
            0.0f,
            0.2f,
            2,
            5,
            true,
            true,
            30,
            // An evening: the road and pavements darker than the daylight textures, so the
            // lamps' and the headlights' pools read as lit patches; the paint still shows.
            rgb(0x9a9aa6),
            {0.1f, 0.1f, 0.11f, 1}};
}

// Compares with all four bounds without asking which axis the value is on. That works because x
// runs 925..1045 and z runs 465..600: the ranges do not meet, so an x can't be mistaken for a z
// bound. Moving the city so that they overlap would break this.
bool onBounds(float v) {
    Rect b = cityBounds();
    return std::fabs(v - b.x0) < 0.01f || std::fabs(v - b.x1) < 0.01f || std::fabs(v - b.z0) < 0.01f ||
           std::fabs(v - b.z1) < 0.01f;
}

/// 1D intervals [a, b] minus the removed ones.
std::vector<Vec2> cutIntervals(std::vector<Vec2> keep, const std::vector<Vec2>& cuts) {
    // Each cut is applied to what the earlier cuts left over, so cuts may overlap and come in any
    // order, and the kept pieces stay in their original order.
    for (auto c : cuts) {
        std::vector<Vec2> next;
        for (auto k : keep) {
            // A cut that only touches an end removes nothing.
            if (c.y <= k.x || c.x >= k.y) {
                next.push_back(k);
                continue;
            }
            // A cut inside the interval leaves two pieces: {0, 10} minus {3, 5} gives {0, 3} and
            // {5, 10}. A cut over the whole interval passes neither test and leaves none.
            if (c.x > k.x) next.push_back({k.x, c.x});
            if (c.y < k.y) next.push_back({c.y, k.y});
        }
        keep = std::move(next);
    }
    return keep;
}

/// A kerb line of a pavement piece: the fixed coordinate, the interval along it, which way
/// the road lies (the yaw a lamp arm or a bench faces) and whether it faces a street.
struct KerbRun {
    bool alongX;
    // The middle line of the kerb stones, 0.1 m inside the pavement's edge. The offsets in
    // furniture() are measured from here.
    float at;
    Vec2 span;
    // One of exactly 0 (+z), 90 (+x), 180 (-z) or 270 (-x). furniture() compares it with == to
    // find the inward direction, so other angles would be misread.
    float roadYaw;
};

// Holds the state of one build. The passes communicate only through the members at the end of the
// class.
class CityBuilder {
  public:
    // The seed comes from the variant alone: 1000020 for the first district and 2000023 for the
    // second, so each has its own random stream.
    explicit CityBuilder(int variant) : m_d(district(variant)), m_rng(uint64_t(variant) * 1000003u + 17) {}

    // Call once per builder: the child list is moved out at the end, while the kerb runs and the
    // counter keep their values. pavements() has to run before furniture(), which would otherwise
    // find no kerb runs. Reordering the other passes also shifts the random draws and the numbers
    // in the names.
    json build(const std::string& name) {
        ground();
        streetPaint();
        pavements();
        roadAreaContents();
        buildings();
        furniture();
        trafficLights();
        streetEnds();
        backdrop();
        if (m_d.variant == 2) harbour();
        Entry root(name);
        root.position({0, 0, 0});
        root.get()["children"] = std::move(m_children);
        return std::move(root).get();
    }

  private:
    // One counter serves all base names, so a number is not reused within a build, but numbers
    // under one base have gaps. Adding an entry early on renames the numbered ones after it.
    std::string id(const std::string& base) { return base + std::to_string(++m_counter); }
    void add(json e) { m_children.push_back(std::move(e)); }
    void add(Entry&& e) { m_children.push_back(std::move(e).get()); }
    /// The look of road paint: white, glowing a little where the district is dark.
    Look paint(const std::string& texture, Vec2 tiling) const {
        Look l = look(rgb(0xffffff), texture, tiling);
        l.emission = m_d.paintGlow;
        return l;
    }

    // The margin widens every zone, so a lot tested with 0.5 has to stay 5.5 m from a spot's
    // centre. Touching the circle exactly still counts as clear, because touches() compares with a
    // strict less-than.
    bool standsClear(const Rect& r, float margin = 0) const {
        for (auto& z : clearZones())
            if (touches(r, {z.center, z.radius + margin})) return false;
        return true;
    }
    // Tests a square and not a circle, which is a little stricter on the diagonals: with a radius
    // of 2 the corners reach about 2.8 m out.
    bool pointClear(float x, float z, float radius) const {
        return standsClear({x - radius, z - radius, x + radius, z + radius});
    }

    // The road is a single plane under the whole district, reaching 60 m past the bounds so that
    // the backdrop has ground to stand on. In the evening district it stops at the quay, 10 m
    // north of the bounds, because the water lies lower and would be hidden beneath it.
    void ground() {
        Rect b = cityBounds();
        float x0 = b.x0 - 60, x1 = b.x1 + 60, z0 = b.z0 - 60,
              z1 = m_d.variant == 2 ? b.z1 + kQuayDepth : b.z1 + 60;
        float w = x1 - x0, d = z1 - z0;
        Entry road("Road");
        // The collider is a slab half a metre thick whose centre is 0.25 m below the plane, so its
        // top is level with the visible road.
        road.position({(x0 + x1) / 2, kRoadY, (z0 + z1) / 2})
            .scale({w, 1, d})
            .mesh("plane", look(m_d.ground, m_d.variant == 1 ? "asphalt" : "asphalt_worn", {w / 4, d / 4}),
                  true)
            .collider({1, 0.5f, 1}, {0, -0.25f, 0});
        add(std::move(road));
    }

    /// Crossing intervals of a street: where the streets of the other direction cross it.
    std::vector<Vec2> crossings(const Street& s) const {
        // For each east-west street this gives {934, 946}, {961, 973}, {989, 1001} and {1016,
        // 1028}, the widths of the four north-south streets.
        std::vector<Vec2> out;
        for (auto& o : streets())
            if (o.eastWest != s.eastWest) out.push_back({o.center - o.halfWidth, o.center + o.halfWidth});
        std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
        return out;
    }

    /// The parts of the line at distance PERP across, from A to B along, that no clear zone
    /// covers (so no paint runs under a level's spot).
    std::vector<Vec2> paintable(const Street& s, float perp, Vec2 span, float pad) const {
        std::vector<Vec2> cuts;
        for (auto& z : clearZones()) {
            float zp = s.eastWest ? z.center.y : z.center.x, za = s.eastWest ? z.center.x : z.center.y;
            // The circle is shrunk by 1 m before it cuts, so paint may run up to 1 m into a zone;
            // a positive pad takes that back.
            float r = z.radius - 1.0f + pad;
            float d = std::fabs(zp - perp);
            // A line outside the circle needs no cut, and skipping it also keeps the value under
            // the root positive.
            if (d >= r) continue;
            float h = std::sqrt(r * r - d * d);
            cuts.push_back({za - h, za + h});
        }
        return cutIntervals({span}, cuts);
    }

    // Works street by street: the crossings split the street into pieces, each piece gets a dashed
    // centre line, and then each crossing gets a zebra on both sides.
    void streetPaint() {
        Rect b = cityBounds();
        for (auto& s : streets()) {
            float lo = s.eastWest ? b.x0 : b.z0, hi = s.eastWest ? b.x1 : b.z1;
            float yaw = s.eastWest ? 90.0f : 0.0f;
            auto cross = crossings(s);
            std::vector<Vec2> pieces = cutIntervals({{lo, hi}}, cross);
            for (auto p : pieces) {
                // The 4 m taken off each end leaves room for the zebra, which is centred 2.2 m
                // from the crossing and 3 m deep and so ends at 3.7 m.
                for (auto seg : paintable(s, s.center, {p.x + 4, p.y - 4}, 0)) {
                    float len = seg.y - seg.x;
                    // Drops short remnants. The piece from x = 925 to 934 shrinks to 929..930,
                    // which is 1 m, and gets no line.
                    if (len < 3) continue;
                    float mid = (seg.x + seg.y) / 2;
                    float x = s.eastWest ? mid : s.center, z = s.eastWest ? s.center : mid;
                    // The quad's long side is its local z, hence yaw 0 for streets along z and 90
                    // for those along x. One texture repeat covers 6 m, whatever the segment's
                    // length.
                    add(groundQuad(id("LaneLine"), x, kPaintY, z, {0.15f, len}, yaw,
                                   paint("road_dash", {1, len / 6})));
                }
            }
            // Zebra crossings and stop lines at both sides of every crossing.
            for (auto c : cross)
                for (int side = 0; side < 2; ++side) {
                    float dir = side == 0 ? -1.0f : 1.0f;
                    float edge = side == 0 ? c.x : c.y;
                    float zebra = edge + dir * 2.2f;
                    // Keeps zebras off the ends of the streets. With the present grid the nearest
                    // one is at x = 931.8, 6.8 m inside the bounds, so this matters only if a
                    // street moves closer to the edge.
                    if (zebra < lo + 2 || zebra > hi - 2) continue;
                    Vec2 zebraPos = s.eastWest ? Vec2{zebra, s.center} : Vec2{s.center, zebra};
                    // Unlike the centre line, a zebra is not trimmed: if a clear zone reaches the
                    // 10 m square around its centre, it is left out completely.
                    if (!pointClear(zebraPos.x, zebraPos.y, s.halfWidth - 1)) continue;
                    // 10.8 m on a 12 m street, which leaves 0.6 m bare at each kerb.
                    float across = s.halfWidth * 2 - 1.2f;
                    // Raised 2 mm above the other paint so the two don't flicker where they
                    // overlap.
                    add(groundQuad(id("Zebra"), zebraPos.x, kPaintY + 0.002f, zebraPos.y, {across, 3}, yaw,
                                   paint("road_crosswalk", {across, 1})));
                }
        }
    }

    // The road areas within a block, clipped to it. pavements(), buildings() and onPavement() all
    // use this, which keeps them in agreement on where the pavement has been cut away.
    std::vector<Rect> holesOf(const Rect& block) const {
        std::vector<Rect> h;
        for (auto& a : roadAreas())
            if (a.rect.overlaps(block)) h.push_back(a.rect.intersect(block));
        return h;
    }

    // Each block minus its road areas becomes a few boxes that fill the height from the road to
    // the kerb top; the lay-bys are simply the places where no box stands.
    void pavements() {
        for (size_t bi = 0; bi < blocks().size(); ++bi) {
            const Rect& blk = blocks()[bi];
            auto pieces = subtract(blk, holesOf(blk));
            for (auto& p : pieces) {
                Entry pave(id("Pavement"));
                float h = kKerbTopY - kRoadY;
                pave.position({p.cx(), kRoadY + h / 2, p.cz()})
                    .scale({p.width(), h, p.depth()})
                    .mesh("box", look(m_d.ground, m_d.pavement, {p.width() / 2, p.depth() / 2}), true)
                    .collider();
                add(std::move(pave));
                // The argument must be the element of pieces itself and not a copy: kerbs()
                // recognises the piece by its address. A copy would find itself among its
                // siblings, take all its edges for shared ones and get no kerbs.
                kerbs(p, pieces);
            }
        }
    }

    /// Kerb stones along the edges of piece P that border the road, and the kerb runs the
    /// street furniture stands along.
    void kerbs(const Rect& p, const std::vector<Rect>& siblings) {
        // One side of the piece; inward is the sign of the step from that side towards the piece's
        // middle.
        struct Edge {
            bool alongX;
            float at;
            Vec2 span;
            float roadYaw;
            float inward;
        };
        Edge edges[4] = {{true, p.z0, {p.x0, p.x1}, 180, 1},
                         {true, p.z1, {p.x0, p.x1}, 0, -1},
                         {false, p.x0, {p.z0, p.z1}, 270, 1},
                         {false, p.x1, {p.z0, p.z1}, 90, -1}};
        for (auto& e : edges) {
            // At the city's edge the pavement meets no road, so that side gets neither kerb stones
            // nor furniture.
            if (onBounds(e.at)) continue;
            // Stretches where another piece of the same block adjoins are pavement on both sides
            // and must stay free of stones. In the block x 946..961, z 525..566, the lay-by leaves
            // a piece starting at z = 552; its neighbour covers x 946..959 of that edge, so only
            // 959..961, the end of the lay-by, gets a kerb.
            std::vector<Vec2> shared;
            for (auto& s : siblings) {
                if (&s == &p) continue;
                bool touching = e.alongX
                                    ? (std::fabs(s.z1 - e.at) < 0.01f || std::fabs(s.z0 - e.at) < 0.01f) &&
                                          s.x0 < e.span.y && s.x1 > e.span.x
                                    : (std::fabs(s.x1 - e.at) < 0.01f || std::fabs(s.x0 - e.at) < 0.01f) &&
                                          s.z0 < e.span.y && s.z1 > e.span.x;
                if (touching) shared.push_back(e.alongX ? Vec2{s.x0, s.x1} : Vec2{s.z0, s.z1});
            }
            for (auto run : cutIntervals({e.span}, shared)) {
                float len = run.y - run.x;
                // Skips slivers under 5 cm that can remain when edges match only to within the
                // tolerance.
                if (len < 0.05f) continue;
                // Half the stone's 0.2 m width, which puts its outer face level with the
                // pavement's edge and not out on the road.
                float mid = (run.x + run.y) / 2, c = e.at + e.inward * 0.1f;
                Vec3 pos = e.alongX ? Vec3{mid, -0.165f, c} : Vec3{c, -0.165f, mid};
                Vec3 size = e.alongX ? Vec3{len, 0.17f, 0.2f} : Vec3{0.2f, 0.17f, len};
                Entry kerb(id("Kerb"));
                kerb.position(pos).scale(size).mesh("box", look(m_d.ground, "kerb", {len, 1}), true);
                add(std::move(kerb));
                // Short kerbs, such as the ends of lay-bys, get stones but no furniture.
                // furniture() also relies on this limit: it takes 4 m off each run and needs a
                // positive length to remain.
                if (len > 6) m_kerbRuns.push_back({e.alongX, e.at + e.inward * 0.1f, run, e.roadYaw});
            }
        }
    }

    // Areas kept for the levels get only bay paint. The others get paint and, slot by slot, a
    // parked car in about three of four places.
    void roadAreaContents() {
        const uint32_t paints[] = {0xc0392b, 0x2c3e50, 0xecf0f1, 0x7f8c8d, 0x2980b9,
                                   0x16a085, 0x8e44ad, 0xd35400, 0x1b1b1b, 0xbdc3c7};
        for (auto& a : roadAreas()) {
            const Rect& r = a.rect;
            if (!a.parkedCars) {
                levelBays(r);
                continue;
            }
            bool roadOnPlus = roadOnPlusSide(r, a.alongX);
            float len = a.alongX ? r.width() : r.depth();
            float depth = a.alongX ? r.depth() : r.width();
            float paintYaw = bayPaintYaw(a.alongX, roadOnPlus);
            float across = a.alongX ? r.cz() : r.cx();
            // The paint's depth is capped at 2.3 m: a lay-by 2.2 m deep would ask for 2.5.
            add(groundQuad(id("BayPaint"), a.alongX ? r.cx() : across, kPaintY, a.alongX ? across : r.cz(),
                           {len, std::min(depth + 0.3f, 2.3f)}, paintYaw,
                           paint("kerbside_bays", {len / 6, 1})));
            // Right-hand traffic: parked cars face the way the near lane runs.
            float carYaw = a.alongX ? (roadOnPlus ? 90.0f : 270.0f) : (roadOnPlus ? 180.0f : 0.0f);
            // Whole 6 m slots only, with the remainder split between the two ends. An area 22 m
            // long from z = 530 has 3 slots and 4 m over, so the cars are centred at 535, 541 and
            // 547 before the random shift.
            int slots = int(len / 6);
            float start = (a.alongX ? r.x0 : r.z0) + (len - slots * 6) / 2 + 3;
            for (int i = 0; i < slots; ++i) {
                if (!m_rng.chance(0.75f)) continue;
                float along = start + i * 6 + m_rng.range(-0.3f, 0.3f);
                // Cars stand 0.15 m off the middle of the bay, on the side of the road.
                float off = roadOnPlus ? 0.15f : -0.15f;
                Vec3 g = a.alongX ? Vec3{along, kRoadY, across + off} : Vec3{across + off, kRoadY, along};
                int model = m_rng.irange(1, 10);
                // With this swap model 2 stands for three of the ten draws.
                if (model == 5 || model == 6) model = 2; // long pickups and vans stay off the short bays
                add(parkedCarEntry(id("ParkedCar"), g, carYaw + m_rng.range(-1.5f, 1.5f), model,
                                   rgb(paints[m_rng.irange(0, 9)]), kObstacleTag));
            }
        }
    }

    /// True when the street a road area opens onto lies on its +z side (areas along x) or its
    /// +x side (areas along z).
    static bool roadOnPlusSide(const Rect& r, bool alongX) {
        // Only a street's lower edge is compared with the area's upper edge, within half a metre.
        // Lay-by x 959..961 matches the street that begins at x = 961.
        for (auto& s : streets()) {
            if (s.eastWest != alongX) continue;
            Rect sa = s.area();
            if (alongX && std::fabs(sa.z0 - r.z1) < 0.5f) return true;
            if (!alongX && std::fabs(sa.x0 - r.x1) < 0.5f) return true;
        }
        // The answer for everything else: the road is then taken to be on the minus side, without
        // a check that a street is there.
        return false;
    }

    /// The yaw that lays the kerbside bay paint with its outer line on the road side.
    static float bayPaintYaw(bool alongX, bool roadOnPlus) {
        return alongX ? (roadOnPlus ? 0.0f : 180.0f) : (roadOnPlus ? 90.0f : 270.0f);
    }

    /// Painted bays in the areas kept for the levels, lined up with each level's spot.
    void levelBays(const Rect& r) {
        // The first level whose spot lies in the area, with 2 m of slack in x and 3 m in z,
        // decides the paint. An area that matches no level stays unpainted.
        for (auto& l : levelTable()) {
            Vec2 a = l.anchor;
            bool inside = a.x >= r.x0 - 2 && a.x <= r.x1 + 2 && a.y >= r.z0 - 3 && a.y <= r.z1 + 3;
            if (!inside) continue;
            // Folds opposite headings together: 90 and 270 both leave 90, along x, while 0 and 180
            // leave 0, along z.
            bool spotAlongX = std::fmod(std::fabs(l.spotYaw), 180.0f) > 45;
            // Taken from the rectangle's shape and not from RoadArea::alongX, which describes the
            // bays: the car park at x 1028..1035 is 7 m by 35 m and so runs along z here although
            // its flag is true.
            bool areaAlongX = r.width() > r.depth();
            if (spotAlongX == areaAlongX) {
                // Parallel bays: the spot runs along the kerb; paint 6 m bays either side.
                float len = (areaAlongX ? r.width() : r.depth());
                float cAlong = areaAlongX ? r.cx() : r.cz();
                // The row follows the spot across the kerb, but along the kerb it is centred on
                // the area.
                float across = areaAlongX ? a.y : a.x;
                float yaw = bayPaintYaw(areaAlongX, roadOnPlusSide(r, areaAlongX));
                add(groundQuad(id("BayPaint"), areaAlongX ? cAlong : across, kPaintY,
                               areaAlongX ? across : cAlong, {len, 2.3f}, yaw,
                               paint("kerbside_bays", {len / 6, 1})));
            } else {
                // Perpendicular bays 2.8 m apart, one of them the spot itself.
                float lo = areaAlongX ? r.x0 : r.z0, hi = areaAlongX ? r.x1 : r.z1;
                float c = areaAlongX ? a.x : a.y;
                // Steps back from the spot in whole bays, so that one bay falls exactly on it.
                // With bays 2.8 m wide, an area from 976.6 to 989 and a spot at 984, two steps
                // back give a first centre of 978.4. The paint then starts at 977.0 and has 4
                // bays, ending at 988.2.
                float first = c - std::floor((c - lo) / kSpotWidth) * kSpotWidth;
                float from = first - kSpotWidth / 2;
                int spotBay = int(std::lround((c - first) / kSpotWidth));
                // The second value makes sure the row reaches the spot's own bay even when that
                // sticks out past the end of the area.
                int n = std::max(int((hi - from) / kSpotWidth), spotBay + 1);
                float to = from + n * kSpotWidth;
                float mid = (from + to) / 2;
                float across = areaAlongX ? a.y : a.x;
                float yaw = areaAlongX ? 0.0f : 90.0f;
                add(groundQuad(id("BayPaint"), areaAlongX ? mid : across, kPaintY, areaAlongX ? across : mid,
                               {to - from, kSpotLength}, yaw, paint("lot_bays", {float(n), 1})));
            }
            // One painting per area: a second level with its spot here must fit the same bays.
            return;
        }
    }

    // Takes the pavement strip and a margin round the road areas off each block, then slices what
    // remains into lots along its longer side. Each lot spans the full depth of its part, and
    // placeLot() decides what stands on it.
    void buildings() {
        Rect bounds = cityBounds();
        for (const Rect& blk : blocks()) {
            Rect zone = blk;
            // Only the sides along a street give up a pavement strip; at the city's edge the lots
            // run right up to the bounds.
            if (!onBounds(blk.x0)) zone.x0 += kPavementWidth;
            if (!onBounds(blk.x1)) zone.x1 -= kPavementWidth;
            if (!onBounds(blk.z0)) zone.z0 += kPavementWidth;
            if (!onBounds(blk.z1)) zone.z1 -= kPavementWidth;
            std::vector<Rect> holes;
            for (auto& h : holesOf(blk))
                holes.push_back({h.x0 - 2.5f, h.z0 - 2.5f, h.x1 + 2.5f, h.z1 + 2.5f});
            for (auto& part : subtract(zone, holes)) {
                if (part.width() < 4 || part.depth() < 4) continue;
                bool alongX = part.width() >= part.depth();
                float lo = alongX ? part.x0 : part.z0, hi = alongX ? part.x1 : part.z1;
                for (float a = lo; a < hi - 3;) {
                    float w = m_rng.range(7, 13);
                    // A remainder under 6 m joins this lot and does not become a thin one of its
                    // own: in a 16 m part a draw of 11 would leave 5, so the lot takes all 16.
                    if (hi - (a + w) < 6) w = hi - a;
                    Rect lot = alongX ? Rect{a, part.z0, a + w, part.z1} : Rect{part.x0, a, part.x1, a + w};
                    // After the optional alley at least 4.5 m is left unless the part is used up,
                    // so the loop's 3 m stop never leaves a buildable end empty.
                    a += w + (m_rng.chance(0.3f) ? 1.5f : 0.0f);
                    placeLot(lot, blk, bounds);
                }
            }
        }
    }

    /// The biggest piece of LOT clear of every zone, or an empty rect.
    Rect clearPart(const Rect& lot) const {
        // Cuts squares round the zones, because subtract() handles only rectangles. The extra 0.5
        // m equals the margin placeLot() tests with, so the piece returned would pass that test.
        std::vector<Rect> cuts;
        for (auto& z : clearZones()) {
            float r = z.radius + 0.5f;
            cuts.push_back({z.center.x - r, z.center.y - r, z.center.x + r, z.center.y + r});
        }
        // Starts as a zero-size rect, which placeLot() treats as empty and skips; this is the
        // result when no piece is at least 4 m both ways.
        Rect best{};
        for (auto& p : subtract(lot, cuts))
            if (p.width() >= 4 && p.depth() >= 4 && p.width() * p.depth() > best.width() * best.depth())
                best = p;
        return best;
    }

    void placeLot(Rect lot, const Rect& blk, const Rect& bounds) {
        // Lots are trimmed only when a clear zone reaches them; from here on the lot is clear,
        // which is why building() and yard() make no test of their own.
        if (!standsClear(lot, 0.5f)) lot = clearPart(lot);
        if (lot.empty()) return;
        float area = lot.width() * lot.depth();
        // The test for a chance above 0 comes first, so a district without parks or yards uses up
        // no random draw on them.
        if (m_d.parkChance > 0 && area > 70 && m_rng.chance(m_d.parkChance)) return park(lot);
        if (m_d.yardChance > 0 && lot.width() > 7 && lot.depth() > 7 && m_rng.chance(m_d.yardChance))
            return yard(lot);
        building(lot, blk);
    }

    // Draws the facade, shops and height, then adds a collider box, a roof plane and four sides
    // made of flat quads, with an optional shop strip below the facade.
    void building(const Rect& lot, const Rect& blk) {
        const std::string& facadeTex = m_d.facades[size_t(m_rng.irange(0, int(m_d.facades.size()) - 1))];
        // The draw comes before the office test, so it is spent for every facade.
        bool shops = m_rng.chance(m_d.shopChance) && facadeTex != "facade_office";
        int floors = m_rng.irange(m_d.minFloors, m_d.maxFloors);
        if (facadeTex == "facade_office") floors += 2;
        if (facadeTex == "facade_industrial" || facadeTex == "facade_warehouse") floors = std::min(floors, 3);
        float base = kKerbTopY;
        // Shops add their own storey under the counted floors: 3 floors with shops make 3 * 3.2 +
        // 4 = 13.6 m.
        float h = floors * kFloor + (shops ? kShopFloor : 0);
        // Leaves 0.4 m between neighbouring buildings on adjoining lots, enough for the facade
        // quads that stand 2 cm outside the box.
        float inset = 0.2f;
        Rect r = lot.inset(inset);
        std::string name = id("Building");
        // The walls are the facade quads, so the building's own box is only its collider; the
        // roof is a plane on top (drawing the box as well would paint every wall twice).
        Entry core(name);
        core.position({r.cx(), base + h / 2, r.cz()}).scale({r.width(), h, r.depth()}).collider();
        add(std::move(core));
        Entry roof(id("Roof"));
        roof.position({r.cx(), base + h, r.cz()})
            .scale({r.width(), 1, r.depth()})
            .mesh("plane", look(rgb(0xffffff), m_d.roof, {r.width() / 4, r.depth() / 4}), true);
        add(std::move(roof));
        float tint = m_rng.range(0.9f, 1.0f);
        // Blue is scaled separately from red and green, so walls differ slightly in warmth as well
        // as brightness.
        Color wall{tint, tint, tint * m_rng.range(0.96f, 1.02f), 1};
        struct Side {
            float x, z, yaw, len;
            bool street;
        };
        // A wall within 6.5 m of the block's edge counts as facing the street. Usually it is 3.7 m
        // away, and 4.9 m behind a lay-by 2.2 m deep, so both qualify. The calls pass the same
        // edge twice, so each tests one side.
        auto faces = [&](float at, float b0, float b1) {
            return std::fabs(at - b0) < kPavementWidth + 3 || std::fabs(at - b1) < kPavementWidth + 3;
        };
        // Each quad stands 2 cm outside the collider box and is turned to face away from it. Sides
        // at the city's edge don't count as street sides, because no street runs there.
        Side sides[4] = {
            {r.cx(), r.z0 - 0.02f, 180, r.width(), faces(r.z0, blk.z0, blk.z0) && !onBounds(blk.z0)},
            {r.cx(), r.z1 + 0.02f, 0, r.width(), faces(r.z1, blk.z1, blk.z1) && !onBounds(blk.z1)},
            {r.x0 - 0.02f, r.cz(), 270, r.depth(), faces(r.x0, blk.x0, blk.x0) && !onBounds(blk.x0)},
            {r.x1 + 0.02f, r.cz(), 90, r.depth(), faces(r.x1, blk.x1, blk.x1) && !onBounds(blk.x1)},
        };
        // Drawn even for a building without shops, so this step uses the same number of draws
        // either way.
        std::string shopTex = m_d.shops[size_t(m_rng.irange(0, int(m_d.shops.size()) - 1))];
        for (auto& s : sides) {
            float y0 = base;
            if (shops) {
                // Street sides repeat the shop picture a whole number of times, about once per 8 m
                // and at least once, so no shop front is cut off: 10 m gets one and 13 m gets two.
                // The other sides get plain wall.
                Look sl =
                    look(rgb(0xffffff), s.street ? shopTex : "wall",
                         s.street ? Vec2{std::max(1.0f, std::round(s.len / 8)), 1} : Vec2{s.len / 2, 2});
                if (s.street && m_d.lit) sl.emission = {0.18f, 0.15f, 0.1f, 1};
                Entry shop(id("ShopFront"));
                shop.position({s.x, base + kShopFloor / 2, s.z})
                    .euler({0, s.yaw, 0})
                    .scale({s.len, kShopFloor, 1})
                    .mesh("quad", sl, true);
                add(std::move(shop));
                y0 += kShopFloor;
            }
            // What is left above the shops is a whole number of storeys, so the vertical tiling is
            // floors / 4: six floors give 19.2 / 12.8 = 1.5 repeats.
            float fh = base + h - y0;
            Vec2 tiling{s.len / 12, fh / 12.8f};
            // In a lit district the street sides show lit windows: the facade's night
            // texture carries their glow, so the wall is still one opaque, batched quad.
            std::string wallTex = m_d.lit && s.street ? facadeTex + "_night" : facadeTex;
            Entry f(id("Facade"));
            f.position({s.x, y0 + fh / 2, s.z})
                .euler({0, s.yaw, 0})
                .scale({s.len, fh, 1})
                .mesh("quad", look(wall, wallTex, tiling), true);
            add(std::move(f));
        }
        // Rooftop plant on some roofs.
        if (r.width() > 6 && r.depth() > 6 && m_rng.chance(0.6f)) {
            // A unit is at most 3 m wide and shifted by at most 1.5 m, so it reaches no more than
            // 3 m from the centre. The roof is over 6 m each way, so nothing overhangs.
            float uw = m_rng.range(1.5f, 3.0f), ud = m_rng.range(1.5f, 3.0f), uh = m_rng.range(1.0f, 2.2f);
            add(staticBox(
                    id("RoofUnit"),
                    {r.cx() + m_rng.range(-1.5f, 1.5f), base + h + uh / 2, r.cz() + m_rng.range(-1.5f, 1.5f)},
                    {uw, uh, ud}, look(rgb(0xa9afb5), "metal"), false)
                    .get());
        }
    }

    void park(const Rect& lot) {
        Rect g = lot.inset(0.3f);
        Entry grass(id("Lawn"));
        // The lawn lies 1 cm above the pavement box, which also fills the lot, so the two surfaces
        // don't flicker.
        grass.position({g.cx(), kKerbTopY + 0.01f, g.cz()})
            .scale({g.width(), 1, g.depth()})
            .mesh("plane", look(rgb(0xffffff), "grass", {g.width() / 2, g.depth() / 2}), true);
        add(std::move(grass));
        // One tree per 45 square metres, but no fewer than two tries: 200 square metres give four.
        // A position too near a clear zone is dropped and not drawn again, so fewer may stand.
        int trees = std::max(2, int(lot.width() * lot.depth() / 45));
        for (int i = 0; i < trees; ++i) {
            // Lots are at least 4 m each way, so the lawn is at least 3.4 m and the range is still
            // 0.4 m wide after 1.5 m is taken off each side.
            float x = m_rng.range(g.x0 + 1.5f, g.x1 - 1.5f), z = m_rng.range(g.z0 + 1.5f, g.z1 - 1.5f);
            if (pointClear(x, z, 2))
                add(treeEntry(id("Tree"), {x, kKerbTopY, z}, m_rng.range(5, 8), m_d.darkTrees));
        }
        if (g.width() > 4 && pointClear(g.cx(), g.cz(), 2))
            add(benchEntry(id("Bench"), {g.cx(), kKerbTopY, g.cz()}, m_rng.chance(0.5f) ? 0.0f : 180.0f));
    }

    // Fills the lot with a grid of container stacks, their long sides along the lot's longer side.
    // Each cell is 6.6 by 2.8 m, which leaves narrow gaps between stacks.
    void yard(const Rect& lot) {
        const uint32_t paints[] = {0xb03a2e, 0x1f618d, 0x1e8449, 0xd68910, 0x7b7d7d, 0x6c3483};
        Rect g = lot.inset(0.5f);
        bool alongX = g.width() > g.depth();
        float len = alongX ? g.width() : g.depth(), wid = alongX ? g.depth() : g.width();
        // 20 by 15 m of usable ground gives 3 columns and 5 rows. The minimum of one keeps a yard
        // from being empty when the length is just under a full cell.
        int rows = std::max(1, int(wid / 2.8f)), cols = std::max(1, int(len / 6.6f));
        for (int c = 0; c < cols; ++c)
            for (int rr = 0; rr < rows; ++rr) {
                // 3.3 and 1.4 are half a cell, so these are the centres of the cells.
                float a = (alongX ? g.x0 : g.z0) + 3.3f + c * 6.6f,
                      b = (alongX ? g.z0 : g.x0) + 1.4f + rr * 2.8f;
                float x = alongX ? a : b, z = alongX ? b : a;
                int stack = m_rng.irange(1, 2);
                for (int s = 0; s < stack; ++s)
                    add(containerEntry(id("Container"), {x, kKerbTopY + s * 2.6f, z}, alongX ? 90.0f : 0.0f,
                                       rgb(paints[m_rng.irange(0, 5)])));
            }
    }

    // Places the bus stops first, then walks every kerb run and fills its slots, leaving out those
    // beside a stop.
    void furniture() {
        // Bus stops go in the middle of the longest kerbs.
        std::vector<size_t> order(m_kerbRuns.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorts indices and leaves m_kerbRuns alone, so the later loop keeps the order in which
        // the kerbs were laid. The stable sort settles equal lengths by that order too.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return m_kerbRuns[a].span.y - m_kerbRuns[a].span.x > m_kerbRuns[b].span.y - m_kerbRuns[b].span.x;
        });
        std::vector<Vec3> stops;
        int wanted = m_d.variant == 1 ? 3 : 2;
        for (size_t k : order) {
            if (int(stops.size()) >= wanted) break;
            const KerbRun& run = m_kerbRuns[k];
            // Yaw 0 and 90 mean the road is on the plus side, so the pavement lies towards minus;
            // 180 and 270 are the reverse.
            float inward = (run.roadYaw == 0 || run.roadYaw == 90) ? -1.0f : 1.0f;
            float mid = (run.span.x + run.span.y) / 2, c = run.at + inward * 1.9f;
            Vec3 p = run.alongX ? Vec3{mid, kKerbTopY, c} : Vec3{c, kKerbTopY, mid};
            bool farApart = std::all_of(stops.begin(), stops.end(),
                                        [&](Vec3 q) { return std::hypot(q.x - p.x, q.z - p.z) > 30; });
            // A kerb that fails is passed over and the next longest is tried, so a district may
            // end up with fewer stops than wanted. The first stop has none to be compared with and
            // passes the distance test.
            if (!farApart || !pointClear(p.x, p.z, 3)) continue;
            add(busStopEntry(id("BusStop"), p, run.roadYaw));
            stops.push_back(p);
        }
        auto nearStop = [&](Vec3 p) {
            return std::any_of(stops.begin(), stops.end(),
                               [&](Vec3 q) { return std::hypot(q.x - p.x, q.z - p.z) < 3.5f; });
        };
        float spacing = m_d.variant == 1 ? 8.0f : 9.0f;
        for (auto& run : m_kerbRuns) {
            float len = run.span.y - run.span.x;
            float inward = (run.roadYaw == 0 || run.roadYaw == 90) ? -1.0f : 1.0f;
            auto at = [&](float along, float in) {
                float c = run.at + inward * in;
                return run.alongX ? Vec3{along, kKerbTopY, c} : Vec3{c, kKerbTopY, along};
            };
            // Along the kerb, in turn: a lamp, a tree, a bench or a bin (the evening district
            // has fewer trees and more lamps).
            int slots = std::max(1, int((len - 4) / spacing));
            // Stretches the spacing so that both ends are used, each 2 m from the end of the run.
            // A 30 m run at a spacing of 8 has 3 slots of 8.67 m and so 4 positions: 2, 10.67,
            // 19.33 and 28 m.
            float step = (len - 4) / slots;
            // A random start in the lamp, tree, bench-or-bin cycle keeps the kerbs from all
            // beginning with a lamp.
            int phase = m_rng.irange(0, 2);
            for (int i = 0; i <= slots; ++i) {
                float along = run.span.x + 2 + step * i;
                int kind = (i + phase) % 3;
                // Measured at one depth for all kinds, so a slot beside a stop stays empty
                // whatever its turn would bring.
                if (nearStop(at(along, 1.5f))) continue;
                if (kind == 1 && !m_rng.chance(m_d.variant == 1 ? 0.45f : 0.25f)) continue;
                if (kind == 0) {
                    Vec3 p = at(along, 0.5f);
                    if (pointClear(p.x, p.z, 1.2f)) {
                        add(lampEntry(id("Lamp"), p, run.roadYaw, m_d.lit));
                        if (m_d.lit) add(lampLight(p, run.roadYaw));
                    }
                } else if (kind == 1) {
                    Vec3 t = at(along, 1.0f);
                    if (pointClear(t.x, t.z, 2.2f))
                        add(treeEntry(id("Tree"), t, m_rng.range(5.5f, 7.5f), m_d.darkTrees));
                } else if (m_rng.chance(0.5f)) {
                    // This turn brings a bench half the time, a bin a quarter of the time and
                    // otherwise nothing. A bench refused by a clear zone is not replaced by a bin.
                    Vec3 b = at(along, 2.2f);
                    if (pointClear(b.x, b.z, 1.5f)) add(benchEntry(id("Bench"), b, run.roadYaw));
                } else if (m_rng.chance(0.5f)) {
                    Vec3 b = at(along, 0.6f);
                    if (pointClear(b.x, b.z, 1.0f)) add(binEntry(id("Bin"), b));
                }
            }
        }
    }

    /// The warm pool a lit lamp standing at GROUND throws on the road and the pavement under
    /// its head, which hangs out over the road toward YAW. It lies just above the kerb stones so
    /// it shows on them and the pavement too; over the road it is too low to be seen floating.
    json lampLight(Vec3 ground, float yaw) {
        // Moves kLampReach along the lamp's local z, so with yaw 90 the pool is centred 1.1 m
        // towards +x. Being 7 m across, it reaches 4.6 m out over the road and 2.4 m behind the
        // pole.
        Vec3 head = fromFrame(ground, yaw, {0, 0, kLampReach});
        Look light = look(Color{1, 0.9f, 0.72f, 0.5f}, "lamp_pool");
        // The pool stands in for light, so it must keep its own brightness and not be shaded by
        // the evening scene.
        light.unlit = true;
        return groundQuad(id("LampLight"), head.x, kLampLightY, head.z, {kLampPool, kLampPool}, yaw, light)
            .get();
    }

    bool onPavement(float x, float z) const {
        for (const Rect& blk : blocks()) {
            // Edges count as inside. Blocks don't overlap, so the first one that holds the point
            // settles the answer.
            if (x < blk.x0 || x > blk.x1 || z < blk.z0 || z > blk.z1) continue;
            for (auto& h : holesOf(blk))
                if (x >= h.x0 && x <= h.x1 && z >= h.z0 && z <= h.z1) return false;
            return true;
        }
        return false;
    }

    void trafficLights() {
        for (auto& ew : streets()) {
            if (!ew.eastWest) continue;
            for (auto& ns : streets()) {
                if (ns.eastWest) continue;
                // Poles stand 0.7 m beyond the road's edge. At the crossing of x = 940 and z = 494
                // the two corners are (933.3, 487.3) and (946.7, 500.7).
                float X = ns.center, Z = ew.center, hx = ns.halfWidth + 0.7f, hz = ew.halfWidth + 0.7f;
                struct Corner {
                    float x, z, yaw;
                    int phase;
                } corners[2] = {{X - hx, Z - hz, 270, 2}, {X + hx, Z + hz, 90, 2}};
                // A corner may have been cut away for a lay-by: at x = 967, z = 519 the second
                // corner is (973.7, 525.7), inside the lay-by that starts at x = 973, so no light
                // is placed there.
                for (auto& c : corners)
                    if (onPavement(c.x, c.z) && pointClear(c.x, c.z, 1))
                        add(trafficLightEntry(id("TrafficLight"), {c.x, kKerbTopY, c.z}, c.yaw, c.phase));
            }
        }
    }

    /// Road blocks where the streets leave the district, and behind them the world's edge: an
    /// unseen wall round the whole district that nothing passes.
    void streetEnds() {
        Rect b = cityBounds();
        for (auto& s : streets()) {
            float len = s.halfWidth * 2;
            if (s.eastWest) {
                // Centred 0.5 m outside the bounds, between the end of the street and the wall's
                // inner face at 1 m.
                add(roadBlockEntry(id("RoadBlock"), {b.x0 - 0.5f, kRoadY, s.center}, 90, len, kObstacleTag));
                add(roadBlockEntry(id("RoadBlock"), {b.x1 + 0.5f, kRoadY, s.center}, 90, len, kObstacleTag));
            } else {
                add(roadBlockEntry(id("RoadBlock"), {s.center, kRoadY, b.z0 - 0.5f}, 0, len, kObstacleTag));
                add(roadBlockEntry(id("RoadBlock"), {s.center, kRoadY, b.z1 + 0.5f}, 0, len, kObstacleTag));
            }
        }
        Rect e = worldEdge();
        float t = kWorldEdgeThickness, h = kWorldEdgeHeight, y = kRoadY + h / 2;
        auto wall = [&](const char* name, Vec3 c, Vec3 size) {
            // Has a collider but no mesh, which is what makes the wall unseen.
            Entry w(name);
            w.position(c).scale(size).collider();
            add(std::move(w));
        };
        // Centres are moved out by half the thickness so that the inner faces lie exactly on
        // worldEdge(): the west wall fills x 923..924. The extra 2 * t of length closes the
        // corners.
        wall("WorldEdgeWest", {e.x0 - t / 2, y, e.cz()}, {t, h, e.depth() + 2 * t});
        wall("WorldEdgeEast", {e.x1 + t / 2, y, e.cz()}, {t, h, e.depth() + 2 * t});
        wall("WorldEdgeSouth", {e.cx(), y, e.z0 - t / 2}, {e.width() + 2 * t, h, t});
        wall("WorldEdgeNorth", {e.cx(), y, e.z1 + t / 2}, {e.width() + 2 * t, h, t});
    }

    /// A ring of taller buildings round the district so every view ends in city, with gaps
    /// where the streets run out.
    void backdrop() {
        Rect b = cityBounds();
        // One row of blocks: from and to run along it, near and far are its two faces across, in
        // either order.
        auto row = [&](bool alongX, float from, float to, float near, float far) {
            std::vector<Vec2> gaps;
            for (auto& s : streets())
                if (s.eastWest != alongX)
                    gaps.push_back({s.center - s.halfWidth - 1, s.center + s.halfWidth + 1});
            for (auto piece : cutIntervals({{from, to}}, gaps)) {
                // Divides each piece into equal buildings of roughly 16 m: 34 m becomes two of 17.
                // A piece shorter than that still gets one.
                int count = std::max(1, int((piece.y - piece.x) / 16));
                float w = (piece.y - piece.x) / count;
                for (int i = 0; i < count; ++i) {
                    float a = piece.x + i * w;
                    // Rounded to whole storeys, from 5 to 11, so heights run from 16 to 35.2 m.
                    float d = std::fabs(far - near), h = std::round(m_rng.range(5, 11)) * kFloor;
                    float c = (near + far) / 2;
                    Vec3 pos =
                        alongX ? Vec3{a + w / 2, kRoadY + h / 2, c} : Vec3{c, kRoadY + h / 2, a + w / 2};
                    Vec3 sz = alongX ? Vec3{w - 0.6f, h, d} : Vec3{d, h, w - 0.6f};
                    const std::string& tex =
                        m_d.facades[size_t(m_rng.irange(0, int(m_d.facades.size()) - 1))];
                    add(staticBox(id("Backdrop"), pos, sz,
                                  look(rgb(0xe0e0e0), tex, {(w - 0.6f) / 12, h / 12.8f}), true)
                            .get());
                }
            }
        };
        // In the harbour district the side rows end at the bounds and there is no north row, which
        // leaves the view over the quay and the water open.
        float north = m_d.variant == 1 ? b.z1 + 18 : b.z1;
        row(false, b.z0 - 18, north, b.x0 - 2, b.x0 - 18);
        row(false, b.z0 - 18, north, b.x1 + 2, b.x1 + 18);
        row(true, b.x0 - 18, b.x1 + 18, b.z0 - 2, b.z0 - 18);
        if (m_d.variant == 1) row(true, b.x0 - 18, b.x1 + 18, b.z1 + 2, b.z1 + 18);
    }

    /// The quay, the water, a crane and a moored ship north of the harbour district.
    void harbour() {
        // Everything here lies beyond the north wall of streetEnds(), whose inner face is at z =
        // 601, so it is scenery that cars can't reach.
        Rect b = cityBounds();
        float qz = b.z1 + kQuayDepth;
        Entry water("Harbour");
        // The plane is 200 m deep and centred 100 m out, so the water begins exactly at the quay
        // line where the road ends.
        water.position({b.cx(), -1.6f, qz + 100})
            .scale({b.width() + 160, 1, 200})
            .mesh("plane", look(rgb(0xffffff), "water", {40, 50}), true);
        add(std::move(water));
        // Spans y from -1.8 to -0.2, from below the water's surface up into the striped edge, so
        // no gap shows between water and quay.
        add(staticBox("QuayWall", {b.cx(), -1.0f, qz + 0.3f}, {b.width() + 120, 1.6f, 0.6f},
                      look(rgb(0x8d8a84), "wall", {60, 1}), true)
                .get());
        add(staticBox("QuayEdge", {b.cx(), -0.2f, qz + 0.3f}, {b.width() + 120, 0.2f, 0.8f},
                      look(rgb(0xe0c04a), "hazard_stripes", {80, 1}), false)
                .get());
        for (float x = b.x0 - 40; x < b.x1 + 40; x += 14)
            add(bollardEntry(id("QuayBollard"), {x, kRoadY, qz - 0.5f}, kObstacleTag));
        // A gantry crane straddling the quay, its boom out over the water.
        float cx = 985, legH = 16;
        Look steel = look(rgb(0xd35400));
        for (float dx : {-6.0f, 6.0f})
            for (float dz : {-8.0f, -1.5f})
                add(staticBox(id("CraneLeg"), {cx + dx, kRoadY + legH / 2, qz + dz}, {0.8f, legH, 0.8f},
                              steel, true)
                        .get());
        // The beam's underside rests on the leg tops and it runs from 9 m behind the quay line to
        // 33 m beyond it. The cab's top touches that underside, so it hangs from the beam.
        add(staticBox("CraneBeam", {cx, kRoadY + legH + 0.6f, qz + 12}, {13, 1.2f, 42}, steel, false).get());
        add(staticBox("CraneCab", {cx, kRoadY + legH - 1.2f, qz + 14}, {3, 2.4f, 3},
                      look(rgb(0xf0f0f0), "metal"), false)
                .get());
        // A moored ship with its deck cargo.
        add(staticBox("ShipHull", {960, -0.8f, qz + 10}, {60, 5, 12}, look(rgb(0x23395b)), false).get());
        add(staticBox("ShipDeck", {960, 1.8f, qz + 10}, {58, 0.3f, 11.4f}, look(rgb(0xa04030)), false).get());
        add(staticBox("ShipBridge", {936, 5.0f, qz + 10}, {8, 6, 10},
                      look(rgb(0xf2f2f2), "facade_modern", {0.7f, 0.5f}), false)
                .get());
        for (int i = 0; i < 5; ++i)
            add(containerEntry(id("ShipBox"), {950.0f + i * 7, 1.95f, qz + 10}, 0,
                               rgb(i % 2 ? 0x1f618d : 0xb03a2e)));
    }

    District m_d;
    Rng m_rng;
    json m_children = json::array();
    // Filled by kerbs() during pavements() and read by furniture(); it holds only runs longer than
    // 6 m.
    std::vector<KerbRun> m_kerbRuns;
    int m_counter = 0;
};

} // namespace

// The way in from outside: checks the variant, then uses a fresh builder for each call, so no
// state carries over from one district to the next.
json citySetEntry(int variant, const std::string& name) {
    if (variant != 1 && variant != 2)
        throw std::invalid_argument("citySet variant must be 1 or 2, not " + std::to_string(variant));
    return CityBuilder(variant).build(name);
}

} // namespace curbside::content
