// The fifteen parking tasks: where the car starts, where the spot is and which way the parked
// car must face. The city, the level props and their tests all read this one table.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace curbside::content {

constexpr float kSpotWidth = 2.8f;  ///< across the bay (m)
constexpr float kSpotLength = 5.6f; ///< along the bay's yaw (m)
constexpr float kRoadY = -0.25f;    ///< road surface height
constexpr float kKerbTopY = -0.1f;  ///< pavement surface height

struct LevelInfo {
    int level;
    eng::Vec3 start;  ///< car start position (world; the car drops onto the road)
    float startYaw;   ///< degrees
    eng::Vec2 anchor; ///< spot centre (x, z)
    float spotYaw;    ///< the spot's long axis (degrees)
    float parkedYaw;  ///< the heading the parked car must have
};

/// Levels 1..15 in order (index = level - 1).
const std::array<LevelInfo, 15>& levelTable();
/// The row of LEVEL 1..15; throws std::out_of_range for other numbers.
const LevelInfo& levelInfo(int level);
/// The city set a level plays in: 1 for levels 1..10, 2 for 11..15.
int cityVariantOf(int level);

} // namespace curbside::content
