// CarController: one player car on a raycast vehicle. The process-wide current instance is
// the car that woke last (the active car). Input comes from the keyboard (arrows or WASD,
// space for the handbrake), a gamepad, the on-screen wheel and pedals (shown while
// steeringWheelControl is set) and scripts; the car responds only while canControl is set and
// drives only while its engine runs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

/// Per-car tuning; the defaults make a small, nimble hatchback.
struct CarDefinition {
    float mass = 1200;                 ///< kg
    Vec3 bodySize{1.8f, 0.9f, 4.0f};   ///< chassis collider (m)
    float wheelBase = 2.5f;            ///< front to rear axle (m)
    float trackWidth = 1.55f;          ///< left to right wheel (m)
    float wheelRadius = 0.33f;
    float suspensionRest = 0.25f;
    float steeringLock = 35;           ///< degrees
    float engineForce = 4500;          ///< N at full throttle
    float reverseForce = 2500;
    float brakeForce = 120;
    float maxSpeed = 30;               ///< m/s
};

class CarController : public Component {
  public:
    CarDefinition tuning;
    bool engineRunning = false;
    bool steeringWheelControl = false;
    bool canControl = false;
    bool runEngineAtAwake = true;

    /// The active car, or nullptr.
    static CarController* current();

    /// Starts a stopped engine, stops a running one.
    void KillOrStartEngine();
    /// The speed reading: body speed in m/s times 3.
    float speed() const;
    /// Inputs each -1..1 (throttle < 0 is reverse) and the handbrake; a script's drive
    /// command sets them, devices otherwise.
    void setScriptInput(float throttle, float steer, bool active);

    void bindFields(FieldBinder& b) override;
};

} // namespace eng
