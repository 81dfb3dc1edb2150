// The "levelProps" generator: the obstacles of one level (parked cars, cones, barriers,
// bollards, planters; in the evening district a lit lamp over the bay with its pool of light),
// each tagged "obstacle" with a solid collider, in world coordinates, and
// the level's own road paint (the tutorial bay's arrow showing which way to park).
#pragma once

#include "game/content/scene_json.h"

namespace curbside::content {

/// The prop entries of LEVEL 1..15 (a JSON array); throws std::out_of_range for another level.
json levelPropEntries(int level);
/// The road paint entries of LEVEL 1..15 (flat, no collider); throws std::out_of_range likewise.
json levelPaintEntries(int level);

} // namespace curbside::content
