// PhysicsWorld: the Bullet world behind colliders and rigid bodies. It steps on game time in
// fixed 1/60 s sub-steps (an accumulator, at most five a frame; time scale 0 freezes it), the
// same way for the same inputs, and delivers trigger entries and exits and the starts and ends
// of solid contacts to the components of the objects involved after the frame's sub-steps.
// Bodies marked for continuous collision are swept between sub-steps, so they cannot tunnel.
//
// Depends on Bullet (collision and dynamics). Cannot do: shapes other than boxes, joints; a
// body's pose written by code counts as a teleport.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/system.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btRaycastVehicle;

namespace eng {

class BoxCollider;
class Rigidbody;
class Scene;
class SceneObject;

/// The first solid hit along a ray.
struct RaycastHit {
    Vec3 point_ws;
    Vec3 normal_ws;
    float fraction = 1;            ///< 0 at the ray's start, 1 at its end
    SceneObject* object = nullptr; ///< the hit collider's object
};

/// Acts on bodies before every fixed sub-step (the car controller applies its controls).
class PhysicsStepListener {
  public:
    virtual ~PhysicsStepListener() = default;
    /// Called before each sub-step of DT seconds.
    virtual void fixedStep(float dt) = 0;
};

class PhysicsWorld : public System {
  public:
    static constexpr float kSubStep = 1.0f / 60.0f;
    static constexpr int kMaxSubSteps = 5;
    /// A solid pair counts as one contact until it has been apart this many sub-steps.
    static constexpr int kContactGraceSteps = 6;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The most recently made world that still lives, or nullptr.
    static PhysicsWorld* current();

    /// Advances by DT game seconds in fixed sub-steps, then delivers contact callbacks.
    void physicsStep(float dt) override;
    /// Forgets every collider and body of scene S (it is being unloaded).
    void sceneUnloading(Scene& s) override;

    /// The first solid (non-trigger) collider hit from FROM to TO, skipping the body or
    /// collider of IGNORE (and everything under its body); any time.
    std::optional<RaycastHit> raycast(Vec3 from_ws, Vec3 to_ws, const SceneObject* ignore = nullptr);
    /// The first static solid that a ball of RADIUS metres meets moving from FROM to TO, skipping
    /// IGNORE as raycast does; moving bodies are not hit. Any time.
    std::optional<RaycastHit> sphereCast(Vec3 from_ws, Vec3 to_ws, float radius,
                                         const SceneObject* ignore = nullptr);

    /// Sub-steps taken since the world was made.
    long long subStepCount() const;
    /// Registered colliders (static, sensor and body parts).
    int colliderCount() const;

    // ---- registration (components call these from onEnable/onDisable) ----
    void addCollider(BoxCollider& c);
    void removeCollider(BoxCollider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    /// Marks a collider or body for rebuilding before the next step.
    void markDirty(BoxCollider& c);
    void markDirty(Rigidbody& rb);
    void addStepListener(PhysicsStepListener* l);
    void removeStepListener(PhysicsStepListener* l);

    // ---- bodies (for Rigidbody and the vehicle rig) ----
    /// The Bullet body of RB (built now if pending), or nullptr when RB is not registered.
    btRigidBody* bulletBody(Rigidbody& rb);
    Vec3 bodyVelocity(const Rigidbody& rb) const;
    Vec3 bodyAngularVelocity(const Rigidbody& rb) const;
    void setBodyVelocity(Rigidbody& rb, Vec3 v);
    /// RB's body has come to rest and sleeps until something wakes it (a touch, a push from
    /// code, a solid under it moving or going).
    bool bodyAsleep(const Rigidbody& rb) const;
    void teleportBody(Rigidbody& rb, Vec3 position_ws, Quat rotation_ws);
    /// A raycast vehicle on RB's body, owned by the world and removed with the body; the
    /// world updates it before each sub-step, after the step listeners. The wheel rays hit only
    /// static solids other than the body itself. Returns the existing one if any.
    btRaycastVehicle* vehicle(Rigidbody& rb, bool create);
    btDiscreteDynamicsWorld& bulletWorld();

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace eng
