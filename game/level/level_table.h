// The per-level layout: where the spot stands, how the ground markings lie, and where and how
// the car starts, for levels 1 to 15.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace curbside {

struct MarkingLayout {
    std::optional<eng::Vec3> position;
    std::optional<eng::Vec3> euler;
    std::optional<std::string> texture;
};

struct LevelLayout {
    float spotYaw;          ///< heading of the parking-spot set
    MarkingLayout marking1;
    MarkingLayout marking2;
};

struct CarStart {
    eng::Vec3 position;
    float yaw;
};

/// The layout of LEVEL, or nullopt outside 1..15.
std::optional<LevelLayout> levelLayout(int level);
/// Where the car starts in LEVEL, or nullopt for a level without a start of its own.
std::optional<CarStart> carStart(int level);
/// The countdown of LEVEL in seconds, or nullopt above 15 (the authored value stays).
std::optional<float> countdownSeconds(int level);

} // namespace curbside
