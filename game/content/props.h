// Props and street furniture, built as scene entries standing on the ground point given
// (world or parent space): each has one solid collider round it and visuals below it. What a
// careful driver steers round is tagged kObstacleTag, so touching it costs a hit: street
// furniture always, and cones, barriers, bollards, planters and road blocks when TAG says so.
// A cone is a light body that tips and slides when it is hit; everything else stands still.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/content/scene_json.h"

namespace curbside::content {

/// The tag of everything a hit counts against.
inline const std::string kObstacleTag = "obstacle";
/// A cone's mass (kg).
constexpr float kConeMass = 4.0f;

/// A traffic cone, 0.75 m tall: a movable body.
json coneEntry(const std::string& name, eng::Vec3 ground, const std::string& tag);
/// A red and white road barrier LENGTH metres long, across its yaw (its long side faces the yaw).
json barrierEntry(const std::string& name, eng::Vec3 ground, float yaw, float length, const std::string& tag);
/// A steel bollard, 0.9 m tall.
json bollardEntry(const std::string& name, eng::Vec3 ground, const std::string& tag);
/// A square concrete planter with a shrub, SIZE metres wide.
json planterEntry(const std::string& name, eng::Vec3 ground, float size, const std::string& tag);
/// A concrete road block (jersey barrier) LENGTH metres long across its yaw; its collider
/// reaches well above it, so a car can neither climb nor jump it.
json roadBlockEntry(const std::string& name, eng::Vec3 ground, float yaw, float length,
                    const std::string& tag);

/// A street lamp whose arm reaches toward YAW; LIT adds a warm glow and a lens flare.
json lampEntry(const std::string& name, eng::Vec3 ground, float yaw, bool lit);
/// A car-park light: a tall post with its lamp head on top, tipped toward YAW, lit, with a
/// lens flare; its head stays over the post, so the post's collider covers it.
json parkLampEntry(const std::string& name, eng::Vec3 ground, float yaw);
/// A tree of about HEIGHT metres; DARK uses the evening foliage.
json treeEntry(const std::string& name, eng::Vec3 ground, float height, bool dark);
/// A park bench facing YAW.
json benchEntry(const std::string& name, eng::Vec3 ground, float yaw);
/// A bus shelter whose open side faces YAW (toward the road).
json busStopEntry(const std::string& name, eng::Vec3 ground, float yaw);
/// A traffic light on a pole, its lamps facing YAW; PHASE 0 red, 1 amber, 2 green.
json trafficLightEntry(const std::string& name, eng::Vec3 ground, float yaw, int phase);
/// A shipping container (6.1 x 2.6 x 2.44 m) with its long side along YAW.
json containerEntry(const std::string& name, eng::Vec3 ground, float yaw, eng::Color paint);
/// A litter bin.
json binEntry(const std::string& name, eng::Vec3 ground);

} // namespace curbside::content
