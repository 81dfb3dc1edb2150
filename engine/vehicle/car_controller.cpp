/*
 * Simulates one car on a Bullet raycast vehicle. Each physics sub-step first settles a newly
 * placed car, then gets the vehicle, turns the chosen input into steering, engine force and
 * brakes, and rights a badly tilted body. The frame update reads results back for the wheel
 * visuals, the touch controls and the speed record. Sub-steps arrive only while the car is
 * registered with a physics world, between onEnable and onDisable, and they need the body that
 * awake finds or adds.
 */
#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/control_tap.h"
#include "engine/vehicle/touch_controls.h"

namespace eng {

ENG_REGISTER_COMPONENT(CarController);

namespace {

// Neither pointer owns its target. When the car in g_current goes away the pointer becomes null;
// it does not fall back to a car that woke earlier.
CarController* g_current = nullptr;
ControlTap* g_tap = nullptr;

// The order is fixed: indices 0 and 1 are the front axle and even indices are on the left.
// wheelMount, the steering and the drive all rely on it.
constexpr const char* kWheelNames[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
constexpr float kGravity = 9.81f;
/// Below this speed (m/s) a throttle against the motion selects the other gear instead of braking.
constexpr float kGearSwitchSpeed = 0.6f;
/// Below this speed (m/s) with no throttle the brakes hold the car still.
constexpr float kHoldSpeed = 0.25f;
/// Steering lock halves at this speed (m/s).
constexpr float kSteerHalfSpeed = 12;
/// Steering from the keys halves again at this speed (m/s): a held key at speed changes lane
/// instead of spinning the car.
constexpr float kKeySteerHalfSpeed = 8;
/// Tilt (degrees) beyond which the car is helped back onto its wheels.
constexpr float kFreeTilt = 20;
/// How far below a placed car its ground is looked for (m).
constexpr float kGroundSearch = 50;

// Returns the target itself once it is within maxDelta, so a value never overshoots or jitters
// around it.
float moveToward(float v, float target, float maxDelta) {
    if (std::fabs(target - v) <= maxDelta) return target;
    return v + std::copysign(maxDelta, target - v);
}

/// The stronger of two inputs, so keys and a stick never add up.
float stronger(float a, float b) {
    // On a tie A wins, and the result is one of the arguments unchanged; readControls depends on
    // both.
    return std::fabs(b) > std::fabs(a) ? b : a;
}

BoxCollider* chassisOf(SceneObject& o) {
    for (auto& c : o.components())
        if (auto* bc = dynamic_cast<BoxCollider*>(c.get()); bc && !bc->isTrigger) return bc;
    return nullptr;
}

} // namespace

CarController::CarController() = default;

CarController::~CarController() {
    if (g_current == this) g_current = nullptr;
}

CarController* CarController::current() {
    return g_current;
}

// The tap is not owned: it must outlive its use here or be replaced with null first.
void CarController::setControlTap(ControlTap* tap) {
    g_tap = tap;
}

void CarController::bindFields(FieldBinder& b) {
    b.field("mass", tuning.mass);
    b.field("bodySize", tuning.bodySize);
    b.field("wheelBase", tuning.wheelBase);
    b.field("trackWidth", tuning.trackWidth);
    b.field("wheelRadius", tuning.wheelRadius);
    b.field("suspensionRest", tuning.suspensionRest);
    b.field("steeringLock", tuning.steeringLock);
    b.field("engineForce", tuning.engineForce);
    b.field("reverseForce", tuning.reverseForce);
    b.field("brakeForce", tuning.brakeForce);
    b.field("maxSpeed", tuning.maxSpeed);
    b.field("suspensionStiffness", tuning.suspensionStiffness);
    b.field("suspensionDamping", tuning.suspensionDamping);
    b.field("grip", tuning.grip);
    b.field("centerOfMassHeight", tuning.centerOfMassHeight);
    b.field("engineRunning", engineRunning);
    b.field("steeringWheelControl", steeringWheelControl);
    b.field("canControl", canControl);
    b.field("runEngineAtAwake", runEngineAtAwake);
    b.field("bodyFromColliders", bodyFromColliders);
}

void CarController::awake() {
    g_current = this;
    BoxCollider* chassis = chassisOf(object());
    if (!chassis) chassis = &object().addComponent<BoxCollider>();
    if (!bodyFromColliders) {
        chassis->size = tuning.bodySize;
        chassis->refresh();
    }
    // Must agree with mountCentre, or the centre of mass and the suspension mounts would be placed
    // around different points.
    Vec3 centre = bodyFromColliders ? Vec3{} : chassis->center;
    m_body = getComponent<Rigidbody>();
    if (!m_body) m_body = &object().addComponent<Rigidbody>();
    m_body->mass = tuning.mass;
    m_body->centerOfMass = centre + Vec3{0, tuning.centerOfMassHeight, 0};
    m_body->continuousCollision = true;
    m_body->refresh();
    // Taken before placeWheelVisuals first turns the children, since every later pose is built on
    // this rotation. A missing child is skipped.
    for (int i = 0; i < 4; ++i)
        if (SceneObject* w = object().child(kWheelNames[i])) m_wheelRest[i] = w->localRotation();
    if (runEngineAtAwake) engineRunning = true;
}

void CarController::onEnable() {
    // The world is remembered so that onDisable unregisters from the same one, even if the current
    // world has changed by then.
    m_world = PhysicsWorld::current();
    if (m_world) m_world->addStepListener(this);
}

void CarController::onDisable() {
    if (m_world) m_world->removeStepListener(this);
    m_world = nullptr;
    if (TouchControls* t = touchControls()) t->setVisible(false);
}

void CarController::onDestroy() {
    if (g_current == this) g_current = nullptr;
}

// Drops steering and drive left from before the move. The settling itself waits for the next
// fixedStep.
void CarController::onTeleport() {
    m_keys.reset();
    m_drive = 0;
    m_steerRad = 0;
    m_settlePending = true;
}

void CarController::settleOnGround() {
    // Cleared before the checks, so each placement gets one attempt and a car with no ground below
    // is not searched for again every sub-step.
    m_settlePending = false;
    PhysicsWorld* w = m_body ? m_body->world() : nullptr;
    if (!w) return;
    Vec3 pos = object().position();
    Quat rot = object().rotation();
    // Resting, each spring carries a quarter of the car and is that much shorter than at rest
    // length; the wheel's bottom is then this far below its mount.
    float sag = kGravity / (4 * tuning.suspensionStiffness);
    float mountToGround = std::max(tuning.suspensionRest - sag, 0.0f) + tuning.wheelRadius;
    Vec3 up{0, 1, 0};
    float ground = 0, mountHeight = 0;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        Vec3 mount_ws = pos + rot.rotate(wheelMount(i));
        // Averages the mounts' height relative to the origin, rotation included. For a level
        // default car with a centred chassis it is -0.40, which puts the origin 0.50 + 0.40 = 0.90
        // m above the ground.
        mountHeight += (mount_ws.y - pos.y) / 4;
        auto hit =
            w->raycast(mount_ws + up * 1.0f, mount_ws - up * (mountToGround + kGroundSearch), &object());
        if (!hit) continue;
        // The highest hit wins, so no wheel starts inside a kerb. The first hit replaces the
        // initial 0 outright, as ground below y = 0 must count: hits at -2 and -1.8 give -1.8.
        ground = found ? std::max(ground, hit->point_ws.y) : hit->point_ws.y;
        found = true;
    }
    if (!found) return;
    m_body->teleport({pos.x, ground + mountToGround - mountHeight, pos.z}, rot);
}

void CarController::KillOrStartEngine() {
    engineRunning = !engineRunning;
}

// Uses the whole velocity, sideways and vertical motion included, so it is never negative; 10 m/s
// reads 30.
float CarController::speed() const {
    return m_body ? length(m_body->velocity()) * 3.0f : 0.0f;
}

float CarController::forwardSpeed() const {
    return m_body ? dot(m_body->velocity(), object().forward()) : 0.0f;
}

void CarController::setScriptInput(float throttle, float steer, bool active) {
    m_script.throttle = std::clamp(throttle, -1.0f, 1.0f);
    m_script.steer = std::clamp(steer, -1.0f, 1.0f);
    m_script.handbrake = false;
    m_scriptActive = active;
}

float CarController::steeringAngle() const {
    return m_steerRad * kRadToDeg;
}

// The overlay is kept as an id and looked up on each call, so no pointer to it is stored here.
TouchControls* CarController::touchControls() const {
    return m_touchId ? static_cast<TouchControls*>(findLiveComponent(m_touchId)) : nullptr;
}

Vec3 CarController::wheelMount(int i) const {
    return wheelMount(i, mountCentre());
}

Vec3 CarController::mountCentre() const {
    const BoxCollider* chassis = bodyFromColliders ? nullptr : chassisOf(object());
    return chassis ? chassis->center : Vec3{};
}

// With the defaults and a centred chassis, wheel 0 is at (-0.775, -0.40, 1.25).
Vec3 CarController::wheelMount(int i, Vec3 centre) const {
    float x = (i % 2 == 0 ? -0.5f : 0.5f) * tuning.trackWidth;
    float z = (i < 2 ? 0.5f : -0.5f) * tuning.wheelBase;
    return centre + Vec3{x, -tuning.bodySize.y * 0.5f + 0.05f, z};
}

CarControls CarController::readControls(float dt) {
    auto held = [](const char* a, const char* b) { return Input::keyHeld(a) || Input::keyHeld(b); };
    int keyThrottle = (held("Up", "W") ? 1 : 0) - (held("Down", "S") ? 1 : 0);
    int keySteer = (held("Right", "D") ? 1 : 0) - (held("Left", "A") ? 1 : 0);
    // The ramps still step, with zero input, while control is off or a script drives, so a key
    // held earlier winds down instead of coming back at full strength.
    if (!canControl || m_scriptActive) keyThrottle = keySteer = 0;
    m_keys.step(keySteer, keyThrottle, dt);
    if (!canControl) return {};
    if (m_scriptActive) return m_script;
    CarControls c;
    c.throttle = stronger(m_keys.throttle(), Input::axis("Pad Vertical"));
    c.steer = stronger(m_keys.steer(), Input::axis("Pad Horizontal"));
    if (TouchControls* t = touchControls(); t && t->visible()) {
        c.throttle = stronger(c.throttle, t->gas() - t->brake());
        c.steer = stronger(c.steer, t->steer());
    }
    // Exact comparison works because stronger() returns its argument untouched. Zero is excluded
    // so that idle input is not credited to the keys.
    c.steerFromKeys = c.steer != 0 && c.steer == m_keys.steer();
    c.throttleFromKeys = c.throttle != 0 && c.throttle == m_keys.throttle();
    c.handbrake = Input::keyHeld("Space");
    c.slow = held("Left Shift", "Right Shift") || Input::keyHeld("Gamepad leftshoulder");
    c.throttle = std::clamp(c.throttle, -1.0f, 1.0f);
    c.steer = std::clamp(c.steer, -1.0f, 1.0f);
    return c;
}

// Wheels are added once per vehicle. Springs, grip and mount positions are read at that moment, so
// later edits to them do not reach existing wheels, while forces, speeds and steering lock are
// read every sub-step.
btRaycastVehicle* CarController::ensureVehicle() {
    if (!m_body || !m_body->world()) return nullptr;
    btRaycastVehicle* v = m_body->world()->vehicle(*m_body, true);
    if (!v || v->getNumWheels() > 0) return v;
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = tuning.suspensionStiffness;
    t.m_suspensionDamping = tuning.suspensionDamping;
    t.m_suspensionCompression = tuning.suspensionDamping * 0.8f;
    t.m_frictionSlip = tuning.grip;
    t.m_maxSuspensionTravelCm = tuning.suspensionRest * 100;
    // The limit per spring is 2.5 times the whole car's weight: 29430 N with the defaults, against
    // about 2943 N carried at rest.
    t.m_maxSuspensionForce = tuning.mass * kGravity * 2.5f;
    for (int i = 0; i < 4; ++i) {
        // Bullet's body frame has its origin at the centre of mass, so the mounts are shifted by
        // it.
        Vec3 mount_cs = wheelMount(i) - m_body->centerOfMass;
        // Suspension points down and the axle along -x, which makes +z the rolling direction, the
        // same axis applyControls takes as forward.
        btWheelInfo& w = v->addWheel(toBt(mount_cs), {0, -1, 0}, {-1, 0, 0}, tuning.suspensionRest,
                                     tuning.wheelRadius, t, i < 2);
        // Side forces act with a tenth of their vertical lever arm, so cornering rolls the body
        // far less.
        w.m_rollInfluence = 0.1f;
    }
    v->getRigidBody()->setDamping(0.01f, 0.2f);
    return v;
}

void CarController::fixedStep(float dt) {
    if (m_settlePending) settleOnGround();
    btRaycastVehicle* v = ensureVehicle();
    if (!v) return;
    applyControls(*v, dt);
    keepUpright(dt);
}

void CarController::applyControls(btRaycastVehicle& v, float dt) {
    btRigidBody* body = v.getRigidBody();
    btVector3 forward = body->getWorldTransform().getBasis().getColumn(2);
    float vf = body->getLinearVelocity().dot(forward);
    float speedAbs = std::fabs(vf);
    CarControls c = readControls(dt);
    // The tap runs after the source is chosen and before m_controls is stored, so lastControls and
    // the touch controls see what it returned, including the from-keys flags.
    if (g_tap) c = g_tap->tap(c);
    m_controls = c;

    // Steering: full lock at parking speed, less as the car goes faster; the wheels turn at a
    // finite rate and come back a little faster than they go out.
    float fullLock = tuning.steeringLock * kDegToRad;
    // At 12 m/s a 35 degree lock becomes 17.5; from the keys it is divided again by 1 + 12 / 8,
    // leaving 7.
    float target = c.steer * fullLock / (1 + speedAbs / kSteerHalfSpeed);
    if (c.steerFromKeys) target /= 1 + speedAbs / kKeySteerHalfSpeed;
    bool returning = std::fabs(target) < std::fabs(m_steerRad) || target * m_steerRad < 0;
    m_steerRad = moveToward(m_steerRad, target, fullLock / (returning ? 0.3f : 0.45f) * dt);
    v.setSteeringValue(m_steerRad, 0);
    v.setSteeringValue(m_steerRad, 1);

    // Gear choice: throttle against the motion brakes until the car has nearly stopped, then
    // drives the other way (reverse when braking at a standstill).
    float wantDrive = 0, brake = 0;
    // Inputs within 0.02 of zero count as released. At 5 m/s a throttle of -1 brakes fully until
    // the speed falls to 0.6 m/s, then drives in reverse.
    if (c.throttle > 0.02f) {
        if (vf < -kGearSwitchSpeed)
            brake = c.throttle;
        else
            wantDrive = c.throttle;
    } else if (c.throttle < -0.02f) {
        if (vf > kGearSwitchSpeed)
            brake = -c.throttle;
        else
            wantDrive = c.throttle;
    }
    // Only the drive is cut; steering and brakes still work with the engine off.
    if (!engineRunning) wantDrive = 0;
    // Slow manoeuvre: past walking pace the drive is cut and the brakes ease the car back.
    if (c.slow && speedAbs > kWalkingPace * 1.15f && brake == 0 && wantDrive * vf >= 0) {
        brake = 0.35f;
        wantDrive = 0;
    }
    // Eased drive builds at 1.8 per second, about 0.56 s from rest to full, and falls at 5 per
    // second, 0.2 s from full to none.
    bool rising = std::fabs(wantDrive) > std::fabs(m_drive) && wantDrive * m_drive >= 0;
    // Keys are already ramped, so the drive follows them at once; the other sources are eased.
    if (brake > 0)
        m_drive = 0;
    else if (c.throttleFromKeys)
        m_drive = wantDrive;
    else
        m_drive = moveToward(m_drive, wantDrive, (rising ? 1.8f : 5.0f) * dt);

    float force = 0;
    if (m_drive > 0) {
        float top = c.slow ? kWalkingPace : tuning.maxSpeed;
        // Full force up to 80% of the top speed, then a linear fade: with a top of 30, all of it
        // at 24 m/s, half at 27, none from 30 up.
        force = tuning.engineForce * m_drive * std::clamp((top - vf) / (0.2f * top), 0.0f, 1.0f);
    } else if (m_drive < 0) {
        // Reverse tops out at 8 m/s with the defaults, as 0.35 * 30 = 10.5 is higher. Below, vf is
        // negative, hence top + vf.
        float top = c.slow ? kWalkingPace : std::min(8.0f, 0.35f * tuning.maxSpeed);
        force = tuning.reverseForce * m_drive * std::clamp((top + vf) / (0.2f * top), 0.0f, 1.0f);
    }

    // Brakes as the impulse each wheel may take in this sub-step.
    float perWheel = tuning.mass / 4 * dt;
    // The default full brake is 120 / 15 = 8 m/s^2, or 300 kg * 8 / 60 = 40 N s per wheel in a
    // 1/60 s step. Scaling by dt keeps braking independent of the step length.
    float fullBrake = tuning.brakeForce / 15 * perWheel;
    float front = 0, rear = 0;
    if (brake > 0) {
        front = rear = fullBrake * brake;
    } else if (std::fabs(force) < 1e-3f) {
        // Coasting: rolling resistance (and engine braking), a firmer drag with the engine off,
        // and a standing car is held still.
        float decel = engineRunning ? 0.9f : 1.5f;
        // The firm hold is released as soon as a running car gets throttle, so that it can pull
        // away.
        if (speedAbs < kHoldSpeed && (std::fabs(c.throttle) <= 0.02f || !engineRunning))
            decel = tuning.brakeForce / 15;
        front = rear = decel * perWheel;
    }
    if (c.handbrake) rear = std::max(rear, fullBrake * 1.5f);

    for (int i = 0; i < 4; ++i) {
        // Front-wheel drive: each front wheel takes half, so the total is the computed force.
        v.applyEngineForce(i < 2 ? force / 2 : 0.0f, i);
        v.setBrake(i < 2 ? front : rear, i);
    }
}

void CarController::keepUpright(float dt) {
    btRaycastVehicle* v = m_body && m_body->world() ? m_body->world()->vehicle(*m_body, false) : nullptr;
    if (!v) return;
    btRigidBody* body = v->getRigidBody();
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    btVector3 up = basis.getColumn(1);
    // The clamp keeps rounding just past 1 from making acos return NaN.
    float tilt = std::acos(std::clamp(static_cast<float>(up.y()), -1.0f, 1.0f)) * kRadToDeg;
    if (tilt <= kFreeTilt) return;
    // This axis turns the car's up toward world up by the shortest way. Exactly upside down the
    // cross product vanishes and could not be normalized, so the car is rolled about its own
    // length instead.
    btVector3 axis = up.cross({0, 1, 0});
    if (axis.length2() < 1e-8f) axis = basis.getColumn(2);
    axis.normalize();
    // Grows from zero at the 20 degree limit, so the help sets in without a jolt; at 50 degrees a
    // 1200 kg car gets about 15700 N m.
    float strength = (tilt - kFreeTilt) * kDegToRad * tuning.mass * 25;
    body->applyTorque(axis * strength);
}

void CarController::update() {
    placeWheelVisuals();
    updateTouchControls();
    if (canControl) {
        float s = speed();
        if (s > savespeed) {
            // Stored before the callback, which therefore already sees the new record in
            // savespeed.
            savespeed = s;
            if (onTopSpeed) onTopSpeed(s);
        }
    }
}

void CarController::placeWheelVisuals() {
    btRaycastVehicle* v = m_body && m_body->world() ? m_body->world()->vehicle(*m_body, false) : nullptr;
    if (!v || v->getNumWheels() < 4) return;
    // Fetched once for all four wheels, because finding the chassis walks the component list.
    Vec3 centre = mountCentre();
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = object().child(kWheelNames[i]);
        if (!w) continue;
        const btWheelInfo& info = v->getWheelInfo(i);
        // The roll angle keeps growing as the car drives; only its remainder within one turn
        // matters for the pose.
        float spin = std::fmod(static_cast<float>(info.m_rotation), 2 * kPi) * kRadToDeg;
        float steer = static_cast<float>(info.m_steering) * kRadToDeg;
        w->setLocalPosition(wheelMount(i, centre) +
                            Vec3{0, -static_cast<float>(info.m_raycastInfo.m_suspensionLength), 0});
        // Applied from right to left: authored rotation, then roll about the axle, then steering,
        // so the axle itself turns with the steering.
        w->setLocalRotation(
            (Quat::axisAngle({0, 1, 0}, steer) * Quat::axisAngle({1, 0, 0}, spin) * m_wheelRest[i])
                .normalized());
    }
}

void CarController::updateTouchControls() {
    // Only the current car shows the overlay. It is created the first time it is wanted and
    // afterwards just shown or hidden.
    bool want = steeringWheelControl && g_current == this;
    TouchControls* t = touchControls();
    if (want && !t && object().scene()) {
        t = &TouchControls::create(*object().scene());
        m_touchId = t->id();
    }
    if (t && t->visible() != want) t->setVisible(want);
    if (t) t->follow(m_controls.steer, m_controls.throttle);
}

} // namespace eng
