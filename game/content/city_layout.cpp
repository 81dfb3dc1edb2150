#include "game/content/city_layout.h"

#include <algorithm>
#include <cmath>

#include "game/content/level_table.h"

namespace curbside::content {

Rect Rect::intersect(const Rect& o) const {
    return {std::max(x0, o.x0), std::max(z0, o.z0), std::min(x1, o.x1), std::min(z1, o.z1)};
}

Rect cityBounds() {
    return {925, 465, 1045, 600};
}

Rect worldEdge() {
    // The road blocks stand 0.2 to 0.8 m outside the bounds; the backdrop starts 2 m out.
    Rect b = cityBounds();
    return {b.x0 - 1.0f, b.z0 - 1.0f, b.x1 + 1.0f, b.z1 + 1.0f};
}

Rect Street::area() const {
    Rect b = cityBounds();
    if (eastWest) return {b.x0, center - halfWidth, b.x1, center + halfWidth};
    return {center - halfWidth, b.z0, center + halfWidth, b.z1};
}

const std::vector<Street>& streets() {
    static const std::vector<Street> s{
        {true, 494, 6},  {true, 519, 6},  {true, 572, 6},   {false, 940, 6},
        {false, 967, 6}, {false, 995, 6}, {false, 1022, 6},
    };
    return s;
}

const std::vector<Rect>& blocks() {
    static const std::vector<Rect> b = [] {
        std::vector<float> xs{cityBounds().x0}, zs{cityBounds().z0};
        for (auto& s : streets()) {
            auto& v = s.eastWest ? zs : xs;
            v.push_back(s.center - s.halfWidth);
            v.push_back(s.center + s.halfWidth);
        }
        xs.push_back(cityBounds().x1);
        zs.push_back(cityBounds().z1);
        std::sort(xs.begin(), xs.end());
        std::sort(zs.begin(), zs.end());
        std::vector<Rect> out;
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (size_t j = 0; j + 1 < zs.size(); j += 2)
                out.push_back({xs[i], zs[j], xs[i + 1], zs[j + 1]});
        return out;
    }();
    return b;
}

const std::vector<RoadArea>& roadAreas() {
    static const std::vector<RoadArea> a{
        // Kept free for the levels.
        {{976.6f, 525, 989, 529}, false, false}, // perpendicular bays off the z = 519 street
        {{973, 525, 975.2f, 546}, false, false}, // lay-by on the east side of x = 967
        {{1028, 525, 1035, 560}, false, true},   // car park east of x = 1022
        {{959, 525, 961, 552}, false, false},    // lay-by on the west side of x = 967
        {{1014, 549, 1016, 566}, false, false},  // lay-by on the west side of x = 1022
        // Kerbside parking with parked cars.
        {{931.8f, 530, 934, 560}, true, false},   // west side of x = 940
        {{1001, 530, 1003.2f, 552}, true, false}, // east side of x = 995
        {{1003, 578, 1014, 580.2f}, true, true},  // north side of z = 572
        {{948, 485.8f, 959, 488}, true, true},    // south side of z = 494
        {{1030, 485.8f, 1043, 488}, true, true},  // south side of z = 494, far east
    };
    return a;
}

const std::vector<ClearZone>& clearZones() {
    static const std::vector<ClearZone> z = [] {
        std::vector<ClearZone> out;
        for (auto& l : levelTable()) {
            out.push_back({l.anchor, 5});
            out.push_back({{l.start.x, l.start.z}, 3});
        }
        return out;
    }();
    return z;
}

bool touches(const Rect& r, const ClearZone& c) {
    float dx = std::max({r.x0 - c.center.x, 0.0f, c.center.x - r.x1});
    float dz = std::max({r.z0 - c.center.y, 0.0f, c.center.y - r.z1});
    return dx * dx + dz * dz < c.radius * c.radius;
}

std::vector<Rect> subtract(const Rect& r, const std::vector<Rect>& holes) {
    std::vector<Rect> parts{r};
    for (auto& h : holes) {
        std::vector<Rect> next;
        for (auto& p : parts) {
            if (!p.overlaps(h)) {
                next.push_back(p);
                continue;
            }
            Rect i = p.intersect(h);
            Rect pieces[4] = {{p.x0, p.z0, p.x1, i.z0},
                              {p.x0, i.z1, p.x1, p.z1},
                              {p.x0, i.z0, i.x0, i.z1},
                              {i.x1, i.z0, p.x1, i.z1}};
            for (auto& q : pieces)
                if (!q.empty()) next.push_back(q);
        }
        parts = std::move(next);
    }
    return parts;
}

} // namespace curbside::content
