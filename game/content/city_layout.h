// The plan of the city both districts share: the street grid, the blocks between the streets,
// the road-level areas cut out of the blocks (lay-bys and small car parks), and the places
// that must stay clear for the level spots and car starts. All values are world metres.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace curbside::content {

/// An axis-aligned rectangle on the ground: x0 <= x <= x1, z0 <= z <= z1.
struct Rect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float width() const { return x1 - x0; }
    float depth() const { return z1 - z0; }
    float cx() const { return (x0 + x1) / 2; }
    float cz() const { return (z0 + z1) / 2; }
    bool empty() const { return x1 - x0 <= 1e-3f || z1 - z0 <= 1e-3f; }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    Rect inset(float d) const { return {x0 + d, z0 + d, x1 - d, z1 - d}; }
    Rect intersect(const Rect& o) const;
};

/// A circle on the ground that the city keeps free of anything standing.
struct ClearZone {
    eng::Vec2 center;
    float radius;
};

struct Street {
    bool eastWest; ///< runs along x (its centre is a z value) or along z (centre is x)
    float center;
    float halfWidth;
    /// The street's surface as a rectangle clipped to the city bounds.
    Rect area() const;
};

/// A road-level area cut out of a block: a lay-by along the kerb or a car park.
struct RoadArea {
    Rect rect;
    bool parkedCars; ///< the city parks cars in it (false: kept free for a level)
    bool alongX;     ///< its bays run along x (cars parked parallel to x)
};

/// The ground the city covers: x 925..1045, z 465..600.
Rect cityBounds();
/// The inner faces of the unseen wall round the district, just behind the street-end road
/// blocks: nothing that drives gets past them.
Rect worldEdge();
constexpr float kWorldEdgeThickness = 1.0f;
constexpr float kWorldEdgeHeight = 12.0f;
const std::vector<Street>& streets();
/// The blocks between the streets (each a rectangle bounded by kerbs or the city edge).
const std::vector<Rect>& blocks();
/// The lay-bys and car parks.
const std::vector<RoadArea>& roadAreas();
/// 5 m around every level's spot centre and 3 m around every car start.
const std::vector<ClearZone>& clearZones();

/// True when R and the circle share any point.
bool touches(const Rect& r, const ClearZone& c);
/// R minus every rectangle of HOLES, as non-overlapping rectangles.
std::vector<Rect> subtract(const Rect& r, const std::vector<Rect>& holes);
/// Width of the pavement between a kerb and the buildings.
constexpr float kPavementWidth = 3.5f;

} // namespace curbside::content
