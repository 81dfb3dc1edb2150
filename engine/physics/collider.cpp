/*
 * Passes component events and calls on to the PhysicsWorld that holds the collider or body. That
 * world sets and clears m_world, so a null pointer here means not registered.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"

namespace eng {

void BoxCollider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addCollider(*this);
}

void BoxCollider::onDisable() {
    // Leaves the world it joined, which need not be the current one any more.
    if (m_world) m_world->removeCollider(*this);
}

void BoxCollider::refresh() {
    if (m_world) m_world->markDirty(*this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (m_world) m_world->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return m_world ? m_world->bodyVelocity(*this) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    // Without a world the velocity is dropped, not kept for later.
    if (m_world) m_world->setBodyVelocity(*this, v);
}

Vec3 Rigidbody::angularVelocity() const {
    return m_world ? m_world->bodyAngularVelocity(*this) : Vec3{};
}

void Rigidbody::teleport(Vec3 position_ws, Quat rotation_ws) {
    if (m_world) {
        m_world->teleportBody(*this, position_ws, rotation_ws);
    } else {
        // With no world to do it, the object itself is moved; teleportBody otherwise moves both.
        object().setPosition(position_ws);
        object().setRotation(rotation_ws);
    }
}

void Rigidbody::onTeleport() {
    if (m_world) m_world->teleportBody(*this, object().position(), object().rotation());
}

void Rigidbody::refresh() {
    if (m_world) m_world->markDirty(*this);
}

} // namespace eng
