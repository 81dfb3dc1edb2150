// Colliders: a box (SIZE around CENTER, in the object's local space, scaled by its world
// scale). A trigger collider reports every collider that enters it, by that collider's object,
// to the components on the trigger's object (onTriggerEnter) and to those on the entering
// object. A solid collider reports first contacts with other solids (onCollisionEnter, once per
// new contact); onTriggerExit and onCollisionExit follow when the pair has come apart. A sensor
// is a trigger that is part of a moving body (a car's markers).
//
// Colliders and bodies join the current PhysicsWorld (physics_world.h) when they are enabled
// and leave it when they are disabled or their scene unloads. A collider with no Rigidbody on
// its object or a parent is static; the solid colliders under a Rigidbody form one body.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class PhysicsWorld;

class BoxCollider : public Component {
  public:
    BoxCollider() : Component(/*frameCallbacks=*/false) {}
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};
    bool isTrigger = false;
    float friction = 0.8f;

    void bindFields(FieldBinder& b) override {
        b.field("size", size);
        b.field("center", center);
        b.field("isTrigger", isTrigger);
        b.field("friction", friction);
    }
    void onEnable() override;
    void onDisable() override;

    /// The world this collider is registered with, or nullptr.
    PhysicsWorld* world() const { return m_world; }
    /// Re-reads size, center and isTrigger after code changed them (the next step rebuilds).
    void refresh();

  private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
};

/// A dynamic body for the object and the colliders below it. Without one, colliders are static.
class Rigidbody : public Component {
  public:
    Rigidbody() : Component(/*frameCallbacks=*/false) {}
    float mass = 1;
    bool isKinematic = false;
    Vec3 centerOfMass{0, 0, 0}; ///< in the object's local space (m)
    /// Fast motion is swept, so the body cannot pass through a solid between two sub-steps
    /// (for fast, player-driven bodies; it costs a shape sweep per fast sub-step).
    bool continuousCollision = false;

    void bindFields(FieldBinder& b) override {
        b.field("mass", mass);
        b.field("isKinematic", isKinematic);
        b.field("centerOfMass", centerOfMass);
        b.field("continuousCollision", continuousCollision);
    }
    void onEnable() override;
    void onDisable() override;
    /// The object was teleported: the body jumps there and stops.
    void onTeleport() override;

    /// World velocity in m/s (0 before the physics world has the body).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// World angular velocity in radians per second (0 before the world has the body).
    Vec3 angularVelocity() const;
    /// Puts the body at a world pose and stops all its motion.
    void teleport(Vec3 position_ws, Quat rotation_ws);
    /// Re-reads mass, centre of mass and kinematic flag after code changed them.
    void refresh();

    /// The world this body is registered with, or nullptr.
    PhysicsWorld* world() const { return m_world; }

  private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
};

} // namespace eng
