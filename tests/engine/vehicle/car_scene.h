// A test city block for the vehicle rig: a flat road (surface at y = -0.25) and one car built
// from a scene file, with the wheel visuals and the four marker sensors the game's cars carry.
#pragma once

#include <memory>
#include <string>

#include "engine/core/scene.h"

namespace eng::test {

/// The car entry of a scene file: car NAME at (X, Y, Z) facing YAW, EXTRA fields added to its
/// CarController entry (a JSON fragment starting with a comma, or empty).
std::string carEntry(const std::string& name, float x, float y, float z, float yaw,
                     const std::string& extra = "");
/// A scene of the road and the objects in ENTRIES (comma-separated JSON object entries).
std::unique_ptr<Scene> roadScene(const std::string& entries);

} // namespace eng::test
