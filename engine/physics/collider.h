// Colliders: a box (SIZE around CENTER, in the object's local space, scaled by its world
// scale). A trigger collider reports every collider that enters it, by that collider's object,
// to the components on the trigger's object (onTriggerEnter) and to those on the entering
// object. A solid collider reports first contacts with other solids (onCollisionEnter, once per
// new contact). A sensor is a trigger that is part of a moving body (a car's markers).
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class BoxCollider : public Component {
  public:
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
};

/// A dynamic body for the object and the colliders below it. Without one, colliders are static.
class Rigidbody : public Component {
  public:
    float mass = 1;
    bool isKinematic = false;
    Vec3 centerOfMass{0, 0, 0};

    void bindFields(FieldBinder& b) override {
        b.field("mass", mass);
        b.field("isKinematic", isKinematic);
        b.field("centerOfMass", centerOfMass);
    }
    /// World velocity in m/s (0 before the physics world has the body).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Puts the body at a world pose and stops all its motion.
    void teleport(Vec3 position_ws, Quat rotation_ws);
};

} // namespace eng
