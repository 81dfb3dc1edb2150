// The ten player cars (tuning and looks) and the parked-car props, built as scene entries.
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "game/content/scene_json.h"

namespace curbside::content {

enum class CarShape { Hatch, Sedan, Coupe, Suv, Pickup, Van, Muscle, Taxi, Police, Super };

struct CarSpec {
    const char* model;
    CarShape shape;
    uint32_t paint;
    float mass;         ///< kg
    eng::Vec3 bodySize; ///< chassis box (w, h, l), m
    float wheelBase, trackWidth, wheelRadius, suspensionRest;
    float steeringLock; ///< degrees
    float engineForce, reverseForce, brakeForce;
    float maxSpeed; ///< m/s
};

/// The garage's ten cars, index 1..10 at [index - 1].
const std::array<CarSpec, 10>& carSpecs();
/// The make-up of car INDEX 1..10; throws std::out_of_range otherwise.
const CarSpec& carSpec(int index);

/// Height of the wheel centres below the chassis centre when the car rests on its wheels (m).
float wheelDrop(const CarSpec& s);
/// Full height of a car's model from the road to its highest part (m).
float carHeight(const CarSpec& s);

/// A player car entry (see the "playerCar" generator): controller, body, chassis collider,
/// visuals, wheels "wheelFL".."wheelRR" and the four markers "front", "back", "frontwrong",
/// "backwrong".
json playerCarEntry(int index, const std::string& name, eng::Vec3 position, float yaw, bool active);
/// A parked car standing on the road: its origin is on the ground under its centre; one solid
/// collider round the whole car; static visuals. MODEL 1..10 picks the shape, PAINT its colour.
json parkedCarEntry(const std::string& name, eng::Vec3 ground, float yaw, int model, eng::Color paint,
                    const std::string& tag);

/// A car on display in the garage: the player car's looks standing on the ground at GROUND,
/// no physics, with head and tail light glows ("FrontLight1", "FrontLight2", "BackLight1",
/// "BackLight2") that a CarFlareControl fades. PARENTPATH is the scene path of its parent.
json displayCarEntry(int index, const std::string& name, const std::string& parentPath, eng::Vec3 ground, float yaw,
                     bool active);

} // namespace curbside::content
