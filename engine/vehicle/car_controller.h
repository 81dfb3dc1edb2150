// CarController: one player car on a raycast vehicle. The process-wide current instance is
// the car that woke last (the active car). Input comes from the keyboard (arrows or WASD,
// space for the handbrake), a gamepad, the on-screen wheel and pedals (shown while
// steeringWheelControl is set) and scripts; the car responds only while canControl is set and
// drives only while its engine runs.
//
// The car object carries this component, a Rigidbody and a solid BoxCollider (the chassis,
// sized bodySize); the object's origin is the chassis centre. The suspension mounts sit
// 0.05 m above the chassis bottom at x = +-trackWidth/2, z = +-wheelBase/2; child objects
// named "wheelFL", "wheelFR", "wheelRL", "wheelRR" are placed and turned on the wheels every
// frame: their position follows the suspension and their authored rotation (a cylinder laid
// on its side) is turned by the steering and the wheel's roll.
//
// A car that wakes or is teleported is set down on the ground below it, resting on its
// springs, before its next physics sub-step (so it never drops onto the road), and its body is
// swept for continuous collision (so it cannot pass through a wall at speed).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/key_ramp.h"

class btRaycastVehicle;

namespace eng {

class ControlTap;
class Rigidbody;
class TouchControls;

/// Per-car tuning; the defaults make a small, nimble hatchback.
struct CarDefinition {
    float mass = 1200;               ///< kg
    Vec3 bodySize{1.8f, 0.9f, 4.0f}; ///< chassis collider (m)
    float wheelBase = 2.5f;          ///< front to rear axle (m)
    float trackWidth = 1.55f;        ///< left to right wheel (m)
    float wheelRadius = 0.33f;
    float suspensionRest = 0.25f; ///< longest suspension (m); the car settles ~0.08 m shorter
    float steeringLock = 35;      ///< degrees at standstill; less at speed
    float engineForce = 4500;     ///< N at full throttle
    float reverseForce = 2500;
    float brakeForce = 120;           ///< full brake decelerates by brakeForce / 15 m/s^2 (grip allowing)
    float maxSpeed = 30;              ///< m/s
    float suspensionStiffness = 30;   ///< spring rate per kg of car (N/m/kg)
    float suspensionDamping = 2.8f;   ///< damping per kg of car on extension; compression uses 0.8 of it
    float grip = 1.1f;                ///< tyre friction coefficient
    float centerOfMassHeight = -0.3f; ///< centre of mass below the chassis centre (m)
};

/// The controls the car acts on in one sub-step.
struct CarControls {
    float throttle = 0; ///< -1..1: forward drive, or brake then reverse when negative
    float steer = 0;    ///< -1 (left) .. 1 (right)
    bool handbrake = false;
    bool slow = false;             ///< slow manoeuvre: speed capped at walking pace
    bool steerFromKeys = false;    ///< steering came from the keyboard (less lock at speed)
    bool throttleFromKeys = false; ///< throttle came from the keyboard (already ramped)
};

class CarController : public Component, public PhysicsStepListener {
  public:
    CarDefinition tuning;
    bool engineRunning = false;
    bool steeringWheelControl = false;
    bool canControl = false;
    bool runEngineAtAwake = true;
    /// The scene's own solid colliders shape the body (a car modelled in several boxes): the
    /// root's collider keeps its authored size and place, and the chassis centre (suspension
    /// mounts, centre of mass) stays at the object's origin, sized by bodySize.
    bool bodyFromColliders = false;
    /// The highest speed reading reached while canControl was set (the game's top-speed record).
    float savespeed = 0;
    /// Called when savespeed rises, with the new value.
    std::function<void(float)> onTopSpeed;

    CarController();
    ~CarController() override;

    /// The active car, or nullptr.
    static CarController* current();
    /// Every car's controls pass through TAP each fixed step (recording, playback); null: none.
    static void setControlTap(ControlTap* tap);

    /// Starts a stopped engine, stops a running one.
    void KillOrStartEngine();
    /// The speed reading: body speed in m/s times 3.
    float speed() const;
    /// Signed speed along the car's heading in m/s (negative when reversing).
    float forwardSpeed() const;
    /// Inputs each -1..1 (throttle < 0 is reverse) and the handbrake; a script's drive
    /// command sets them, devices otherwise.
    void setScriptInput(float throttle, float steer, bool active);
    /// The controls of the last sub-step, after input selection (before smoothing).
    const CarControls& lastControls() const { return m_controls; }
    /// The front wheels' steering angle in degrees (positive to the right).
    float steeringAngle() const;
    /// The slow-manoeuvre speed cap (m/s), forward and reverse, while Shift is held.
    static constexpr float kWalkingPace = 1.5f;
    /// The on-screen wheel and pedals, once they have been shown.
    TouchControls* touchControls() const;

    void bindFields(FieldBinder& b) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Placed somewhere new: the controls start again from rest.
    void onTeleport() override;
    void update() override;
    void fixedStep(float dt) override;

  private:
    /// The player's controls for a sub-step of DT seconds (steps the key ramps).
    CarControls readControls(float dt);
    /// Puts the car at rest on its wheels on the ground below it (nothing below: left as is).
    void settleOnGround();
    btRaycastVehicle* ensureVehicle();
    void applyControls(btRaycastVehicle& v, float dt);
    void keepUpright(float dt);
    void placeWheelVisuals();
    void updateTouchControls();
    Vec3 wheelMount(int i) const;              ///< suspension mount in the object's frame
    Vec3 wheelMount(int i, Vec3 centre) const; ///< the same around the chassis centre CENTRE
    Vec3 mountCentre() const;                  ///< the chassis box's centre that the mounts are placed around

    Rigidbody* m_body = nullptr;
    PhysicsWorld* m_world = nullptr;
    CarControls m_script;
    bool m_scriptActive = false;
    CarControls m_controls;
    float m_steerRad = 0;
    KeyRamp m_keys;
    float m_drive = 0;   ///< smoothed drive, -1 (full reverse) .. 1 (full forward)
    Quat m_wheelRest[4]; ///< the wheel visuals' authored local rotations
    unsigned long long m_touchId = 0;
    bool m_settlePending = true;
};

} // namespace eng
