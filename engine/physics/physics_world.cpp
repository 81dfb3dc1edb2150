#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_raycast.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/ray_index.h"

namespace eng {

namespace {

std::vector<PhysicsWorld*>& liveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Collision groups: statics and static triggers never meet each other.
constexpr int kGroupStatic = 1, kGroupDynamic = 2, kGroupTrigger = 4, kGroupSensor = 8;
constexpr int kMaskStatic = kGroupDynamic | kGroupSensor;
constexpr int kMaskDynamic = kGroupStatic | kGroupDynamic | kGroupTrigger | kGroupSensor;
constexpr int kMaskTrigger = kGroupDynamic | kGroupSensor;
constexpr int kMaskSensor = kGroupStatic | kGroupDynamic | kGroupTrigger | kGroupSensor;

/// A solid pair closer than this counts as touching (m); Bullet keeps points a little apart.
constexpr float kTouchDistance = 0.005f;
/// A continuous body that moves less than this in a sub-step (m) is left to the discrete step.
constexpr float kSweepMinMove = 0.1f;
/// How far short of the first touch a swept body is stopped (m).
constexpr float kSweepBackOff = 0.01f;
/// A body slower than these (m/s, rad/s) for half a second falls asleep: slow enough that a
/// cone rolling to a stop has stopped, not frozen in mid-roll.
constexpr float kSleepSpeed = 0.08f;
constexpr float kSleepSpin = 0.1f;
constexpr float kSleepAfter = 0.5f;
/// Sleeping bodies this close (m) to a solid that moves or goes wake up.
constexpr float kWakeReach = 0.1f;

enum class Kind : int { None = 0, StaticSolid, StaticTrigger, Sensor, Body };

struct PoseSnap {
    Vec3 p;
    Quat r;
    Vec3 s;
};
bool samePose(const PoseSnap& a, const PoseSnap& b) {
    return std::memcmp(&a, &b, sizeof(PoseSnap)) == 0;
}
PoseSnap snapOf(const SceneObject& o) {
    return {o.localPosition(), o.localRotation(), o.localScale()};
}
bool sameQuat(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Vec3 worldScale(const SceneObject& o) {
    Mat4 m = o.worldMatrix();
    auto col = [&](int c) { return length(Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}); };
    return {col(0), col(1), col(2)};
}

Vec3 absVec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

/// Half extents of a box collider in world units (never zero: Bullet needs a volume).
btVector3 halfExtents(const BoxCollider& c, Vec3 scale) {
    Vec3 h = absVec(mul(c.size, scale)) * 0.5f;
    return {std::max(h.x, 0.001f), std::max(h.y, 0.001f), std::max(h.z, 0.001f)};
}

/// Rejects pairs of parts of the same body (a car and its own markers).
struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        int ka = a->getUserIndex2(), kb = b->getUserIndex2();
        return ka == 0 || ka != kb;
    }
};

/// Whether a ray may hit O: solids only, and not body IGNOREKEY nor static collider IGNOREOBJ.
bool rayMayHit(const btCollisionObject& o, int ignoreKey, const void* ignoreObj) {
    if (!o.hasContactResponse()) return false;
    if (ignoreKey != 0 && o.getUserIndex2() == ignoreKey) return false;
    return !(ignoreObj && o.getUserPointer() == ignoreObj);
}

/// Wheel rays of a raycast vehicle: they hit static solids (a car never drives up onto
/// something that moves, such as a cone).
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btCollisionWorld* w, RayIndex* rays, int selfKey)
        : m_world(w), m_rays(rays), m_selfKey(selfKey) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        BoxRayHit hit = castBoxRay(*m_rays, *m_world, from, to, [this](const btCollisionObject& o) {
            return rayMayHit(o, m_selfKey, nullptr) && btRigidBody::upcast(&o) &&
                   o.isStaticOrKinematicObject();
        });
        if (!hit.object) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, hit.fraction);
        result.m_hitNormalInWorld = hit.normal_ws;
        result.m_distFraction = hit.fraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(hit.object));
    }

  private:
    btCollisionWorld* m_world;
    RayIndex* m_rays;
    int m_selfKey;
};

struct BodyRec;

struct ColliderRec {
    BoxCollider* comp = nullptr;
    unsigned long long id = 0;
    unsigned long long seq = 0; ///< registration order, for a stable compound layout
    SceneObject* obj = nullptr;
    BodyRec* owner = nullptr;
    bool gone = false; ///< removed; its entry in the list of records goes at the next walk over it
    bool built = false;
    Kind kind = Kind::None;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> co; ///< static solid (a btRigidBody), static trigger or sensor
    btTransform rel;                       ///< sensor: pose in its body object's frame
    std::vector<const SceneObject*> chain; ///< static: the object and its parents
    std::vector<PoseSnap> snaps;           ///< static: their local poses when last placed
    Vec3 builtScale;                       ///< static: the world scale its box was made for
};

struct BodyRec {
    Rigidbody* comp = nullptr;
    unsigned long long id = 0;
    SceneObject* obj = nullptr;
    int key = 0; ///< Bullet user index 2 of every part of this body
    bool dirty = true;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> childShapes;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<ColliderRec*> solids, sensors;
    Vec3 com;     ///< centre of mass in the object's frame, world units
    Vec3 lastPos; ///< object pose last written or seen
    Quat lastRot;
};

enum class Event { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct Pending {
    Event event;
    SceneObject* receiver;
    unsigned long long receiverId;
    SceneObject* other;
    unsigned long long otherId;
};

/// The two sides of a pair in contact, kept so that its end can be reported.
struct PairSides {
    SceneObject* a;
    unsigned long long ia;
    SceneObject* b;
    unsigned long long ib;
};

/// A continuous body's pose before a sub-step.
struct SweepStart {
    BodyRec* body;
    btTransform from;
};

/// Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms made up
/// front (about 4 MiB); a level touches a few dozen at once. Past the pools Bullet allocates
/// each one from the heap, so smaller pools only change where the rare extra ones live.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SameBodyFilter filter;
    /// Answers most ray casts without Bullet's broadphase walk; told of every object that comes,
    /// goes or is moved by code.
    RayIndex rays;

    /// In registration order. A record removed on its own (a collider switched off) leaves
    /// the list at the next walk over it, with all others removed by then: a level switching
    /// off fourteen levels' props at its start removes thousands one by one.
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    size_t goneColliders = 0; ///< records in COLLIDERS marked gone
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const BoxCollider*, ColliderRec*> colliderOf;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyOf;
    /// The registered bodies each object carries: a collider's owner is looked for only on the
    /// objects of its parent chain that have one (a level has about a thousand colliders and a
    /// few dozen bodies), and an object with one body has that one.
    std::unordered_map<const SceneObject*, std::vector<BodyRec*>> bodiesOn;
    /// The same for registered colliders: a ray that ignores an object looks for its collider
    /// only when it has one.
    std::unordered_map<const SceneObject*, int> collidersOn;
    std::vector<PhysicsStepListener*> listeners;
    bool dirty = false;
    std::uint64_t seenPoseChanges = 0; ///< SceneObject::watchedPoseChanges() at the last syncStatics
    unsigned long long nextSeq = 0;
    int nextKey = 0;
    float accumulator = 0;
    long long steps = 0;
    ContactTracker triggerPairs, solidPairs;
    std::map<ContactTracker::Key, PairSides> triggerSides, solidSides;
    std::vector<Pending> pending;
    std::vector<SweepStart> sweeps;

    Impl() {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
        gDeactivationTime = kSleepAfter; // Bullet's own is two seconds, for every world
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        // Reverse order of creation: vehicles, bodies, then statics.
        for (auto& b : bodies)
            dropBodyParts(*b);
        for (auto& c : colliderList())
            unbuild(*c);
    }

    BodyRec* ownerFor(const ColliderRec& c) const {
        for (const SceneObject* o = c.obj; o; o = o->parent()) {
            auto on = bodiesOn.find(o);
            if (on == bodiesOn.end()) continue;
            if (on->second.size() == 1) return on->second.front();
            for (auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                    auto it = bodyOf.find(rb);
                    if (it != bodyOf.end()) return it->second;
                }
        }
        return nullptr;
    }

    /// The record of O's first box collider, when that one is registered.
    ColliderRec* registeredCollider(const SceneObject& o) const {
        if (!collidersOn.contains(&o)) return nullptr;
        auto* bc = o.getComponent<BoxCollider>();
        auto it = bc ? colliderOf.find(bc) : colliderOf.end();
        return it != colliderOf.end() ? it->second : nullptr;
    }

    // Bullet's world takes and gives up objects, and has statics moved, only through these,
    // so that the ray grid always hears of it.
    void addToWorld(btCollisionObject* co, int group, int mask) {
        world.addCollisionObject(co, group, mask);
        rays.markStale();
    }
    void addToWorld(btRigidBody* body, int group, int mask) {
        world.addRigidBody(body, group, mask);
        rays.markStale();
    }
    void removeFromWorld(btCollisionObject* co) {
        world.removeCollisionObject(co);
        rays.markStale();
    }
    void removeFromWorld(btRigidBody* body) {
        world.removeRigidBody(body);
        rays.markStale();
    }
    void movedInWorld(btCollisionObject* co) {
        world.updateSingleAabb(co);
        rays.markStale();
    }

    void unbuild(ColliderRec& c) {
        if (c.co && c.kind == Kind::StaticSolid) wakeBodiesAround(*c.co);
        if (c.co) removeFromWorld(c.co.get());
        c.co.reset();
        c.shape.reset();
        if (c.owner) {
            std::erase(c.owner->solids, &c);
            std::erase(c.owner->sensors, &c);
            c.owner->dirty = true;
        }
        c.owner = nullptr;
        c.built = false;
        c.kind = Kind::None;
    }

    void snapshotChain(ColliderRec& c) {
        c.chain.clear();
        c.snaps.clear();
        size_t depth = 0;
        for (const SceneObject* o = c.obj; o; o = o->parent())
            ++depth;
        c.chain.reserve(depth);
        c.snaps.reserve(depth);
        for (const SceneObject* o = c.obj; o; o = o->parent()) {
            o->watchPose();
            c.chain.push_back(o);
            c.snaps.push_back(snapOf(*o));
        }
    }

    btTransform staticPose(const ColliderRec& c) const { return staticPose(c, worldScale(*c.obj)); }
    /// The same for a known world SCALE of the collider's object.
    btTransform staticPose(const ColliderRec& c, Vec3 scale) const {
        Quat r = c.obj->rotation();
        Vec3 p = c.obj->position() + r.rotate(mul(c.comp->center, scale));
        return toBt(p, r);
    }

    void buildStatic(ColliderRec& c) {
        c.builtScale = worldScale(*c.obj);
        c.shape = std::make_unique<btBoxShape>(halfExtents(*c.comp, c.builtScale));
        btTransform t = staticPose(c, c.builtScale);
        if (c.comp->isTrigger) {
            c.kind = Kind::StaticTrigger;
            c.co = std::make_unique<btCollisionObject>();
            c.co->setCollisionShape(c.shape.get());
            c.co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            c.kind = Kind::StaticSolid;
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
            info.m_friction = c.comp->friction;
            c.co = std::make_unique<btRigidBody>(info);
        }
        c.co->setWorldTransform(t);
        c.co->setUserIndex(static_cast<int>(c.kind));
        c.co->setUserIndex2(0);
        c.co->setUserPointer(&c);
        // Statics sleep: their bounds are refreshed only when they move.
        c.co->forceActivationState(ISLAND_SLEEPING);
        if (c.kind == Kind::StaticTrigger)
            addToWorld(c.co.get(), kGroupTrigger, kMaskTrigger);
        else
            addToWorld(static_cast<btRigidBody*>(c.co.get()), kGroupStatic, kMaskStatic);
        snapshotChain(c);
    }

    /// The pose of collider C's box in the frame of its body's object.
    btTransform relativePose(const ColliderRec& c, const BodyRec& b) const {
        Quat br = b.obj->rotation();
        Quat inv = br.conjugate();
        Vec3 scale = worldScale(*c.obj);
        Quat cr = c.obj->rotation();
        Vec3 cp = c.obj->position() + cr.rotate(mul(c.comp->center, scale));
        return toBt(inv.rotate(cp - b.obj->position()), (inv * cr).normalized());
    }

    void buildSensor(ColliderRec& c, BodyRec& b) {
        c.kind = Kind::Sensor;
        c.shape = std::make_unique<btBoxShape>(halfExtents(*c.comp, worldScale(*c.obj)));
        c.rel = relativePose(c, b);
        c.co = std::make_unique<btCollisionObject>();
        c.co->setCollisionShape(c.shape.get());
        c.co->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.co->setActivationState(DISABLE_DEACTIVATION);
        c.co->setUserIndex(static_cast<int>(c.kind));
        c.co->setUserIndex2(b.key);
        c.co->setUserPointer(&c);
        c.co->setWorldTransform(objectFrame(b) * c.rel);
        addToWorld(c.co.get(), kGroupSensor, kMaskSensor);
    }

    /// The world transform of body B's object (its centre of mass frame shifted back).
    static btTransform objectFrame(const BodyRec& b) {
        const btTransform& t = b.body->getWorldTransform();
        return t * btTransform(btQuaternion::getIdentity(), toBt(-b.com));
    }

    void build(ColliderRec& c) {
        c.built = true;
        c.owner = ownerFor(c);
        if (!c.owner) {
            buildStatic(c);
        } else if (c.comp->isTrigger) {
            c.owner->sensors.push_back(&c);
            c.kind = Kind::Sensor;
            c.owner->dirty = true; // the sensor is made once the body exists
        } else {
            c.owner->solids.push_back(&c);
            c.kind = Kind::Body;
            c.owner->dirty = true;
        }
    }

    void rebuildBody(BodyRec& b) {
        b.dirty = false;
        std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->seq < y->seq; });
        std::sort(b.sensors.begin(), b.sensors.end(), [](auto* x, auto* y) { return x->seq < y->seq; });
        Vec3 pos = b.obj->position();
        Quat rot = b.obj->rotation();
        // A live body keeps the pose physics gave it; a new one starts at its object.
        btTransform frame = b.body ? objectFrame(b) : toBt(pos, rot);
        b.com = mul(b.comp->centerOfMass, worldScale(*b.obj));

        auto shape = std::make_unique<btCompoundShape>(false);
        std::vector<std::unique_ptr<btBoxShape>> children;
        for (ColliderRec* c : b.solids) {
            children.push_back(std::make_unique<btBoxShape>(halfExtents(*c->comp, worldScale(*c->obj))));
            btTransform rel = relativePose(*c, b);
            rel.setOrigin(rel.getOrigin() - toBt(b.com));
            shape->addChildShape(rel, children.back().get());
        }
        float mass = b.comp->isKinematic ? 0.0f : std::max(b.comp->mass, 0.001f);
        btVector3 inertia(0, 0, 0);
        if (!children.empty() && mass > 0) shape->calculateLocalInertia(mass, inertia);

        btTransform t = frame * btTransform(btQuaternion::getIdentity(), toBt(b.com));
        bool fresh = !b.body;
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_friction = b.solids.empty() ? 0.8f : b.solids.front()->comp->friction;
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
            b.body->setUserIndex(static_cast<int>(Kind::Body));
            b.body->setUserIndex2(b.key);
            b.body->setUserPointer(&b);
        } else {
            removeFromWorld(b.body.get());
            b.body->setCollisionShape(shape.get());
            b.body->setMassProps(mass, inertia);
            b.body->updateInertiaTensor();
        }
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.comp->isKinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.shape = std::move(shape);
        b.childShapes = std::move(children);
        addToWorld(b.body.get(), kGroupDynamic, kMaskDynamic);
        keepAwakeIfDriven(b);
        b.body->activate(true);
        if (fresh) {
            b.lastPos = pos;
            b.lastRot = rot;
        }

        for (ColliderRec* c : b.sensors) {
            if (c->co) removeFromWorld(c->co.get());
            c->co.reset();
            buildSensor(*c, b);
        }
    }

    /// A body at rest sleeps: the solver and the contact search leave it until something touches
    /// it or code moves it. Kinematic bodies and cars (moved by code or by their wheels' forces,
    /// which do not wake a body) never sleep.
    static void keepAwakeIfDriven(BodyRec& b) {
        bool driven = b.comp->isKinematic || b.vehicle;
        int state = b.body->getActivationState();
        if (driven && state != DISABLE_DEACTIVATION) b.body->forceActivationState(DISABLE_DEACTIVATION);
        if (!driven && state == DISABLE_DEACTIVATION) b.body->forceActivationState(ACTIVE_TAG);
    }

    /// Wakes the sleeping bodies whose bounds meet those of CO, which is about to move or go: a
    /// box resting on a floor that is taken away falls.
    void wakeBodiesAround(const btCollisionObject& co) {
        btVector3 lo, hi;
        co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
        btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
        lo -= reach;
        hi += reach;
        for (auto& b : bodies) {
            if (!b->body || b->body.get() == &co || b->body->isActive()) continue;
            btVector3 blo, bhi;
            b->body->getAabb(blo, bhi);
            if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
        }
    }

    /// Removes body B's vehicle and Bullet body, leaving its colliders unowned.
    void dropBodyParts(BodyRec& b) {
        if (b.body) wakeBodiesAround(*b.body);
        b.vehicle.reset();
        b.raycaster.reset();
        auto parts = b.solids;
        parts.insert(parts.end(), b.sensors.begin(), b.sensors.end());
        for (ColliderRec* c : parts) {
            unbuild(*c);
            dirty = true;
        }
        if (b.body) removeFromWorld(b.body.get());
        b.body.reset();
        b.shape.reset();
        b.childShapes.clear();
    }

    void resolve() {
        if (!dirty) return;
        dirty = false;
        for (auto& c : colliderList()) {
            if (c->built && c->owner == ownerFor(*c)) continue;
            unbuild(*c);
            build(*c);
        }
        for (auto& b : bodies)
            if (b->dirty) rebuildBody(*b);
    }

    void syncStatics() {
        // Nothing that a static box was placed from has changed its pose since the last look.
        if (SceneObject::watchedPoseChanges() == seenPoseChanges) return;
        seenPoseChanges = SceneObject::watchedPoseChanges();
        for (auto& c : colliderList()) {
            if (c->kind != Kind::StaticSolid && c->kind != Kind::StaticTrigger) continue;
            bool moved = false;
            for (size_t i = 0; i < c->chain.size() && !moved; ++i)
                moved = !samePose(snapOf(*c->chain[i]), c->snaps[i]);
            if (!moved) continue;
            if (length(worldScale(*c->obj) - c->builtScale) > 1e-4f * (1 + length(c->builtScale))) {
                // Rescaled: remake the box (the next resolve builds it again).
                unbuild(*c);
                dirty = true;
                continue;
            }
            if (c->kind == Kind::StaticSolid) wakeBodiesAround(*c->co);
            c->co->setWorldTransform(staticPose(*c));
            snapshotChain(*c);
            movedInWorld(c->co.get());
            if (c->kind == Kind::StaticSolid) wakeBodiesAround(*c->co);
        }
    }

    /// Bodies whose objects code has moved since the last step jump there at rest.
    void syncBodiesFromObjects() {
        for (auto& b : bodies) {
            if (!b->body) continue;
            Vec3 p = b->obj->position();
            Quat r = b->obj->rotation();
            if (p == b->lastPos && sameQuat(r, b->lastRot)) continue;
            placeBody(*b, p, r, !b->comp->isKinematic);
        }
    }

    void placeBody(BodyRec& b, Vec3 p, Quat r, bool stop) {
        btTransform t = toBt(p + r.rotate(b.com), r);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->activate(true);
        if (stop) {
            b.body->setLinearVelocity({0, 0, 0});
            b.body->setAngularVelocity({0, 0, 0});
            b.body->setInterpolationLinearVelocity({0, 0, 0});
            b.body->setInterpolationAngularVelocity({0, 0, 0});
            b.body->clearForces();
        }
        b.lastPos = p;
        b.lastRot = r;
        placeSensors(b);
    }

    void placeSensors(BodyRec& b) {
        if (b.sensors.empty()) return;
        btTransform frame = objectFrame(b);
        for (ColliderRec* c : b.sensors)
            if (c->co) c->co->setWorldTransform(frame * c->rel);
    }

    void writeBodiesToObjects() {
        for (auto& b : bodies) {
            if (!b->body || b->comp->isKinematic) continue;
            btTransform frame = objectFrame(*b);
            b->obj->setRotation(fromBt(frame.getRotation()).normalized());
            b->obj->setPosition(fromBt(frame.getOrigin()));
            b->lastPos = b->obj->position();
            b->lastRot = b->obj->rotation();
        }
    }

    /// The collider of object CO that touched (INDEX is the compound child for bodies).
    ColliderRec* colliderAt(const btCollisionObject* co, int index) const {
        auto kind = static_cast<Kind>(co->getUserIndex());
        if (kind == Kind::Body) {
            auto* b = static_cast<BodyRec*>(co->getUserPointer());
            if (b->solids.empty()) return nullptr;
            if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index];
            return b->solids.front();
        }
        if (kind == Kind::None) return nullptr;
        return static_cast<ColliderRec*>(co->getUserPointer());
    }

    /// The object and id that a solid contact is reported for: the body, or the static collider.
    static std::pair<SceneObject*, unsigned long long> solidEntity(const btCollisionObject* co) {
        if (static_cast<Kind>(co->getUserIndex()) == Kind::Body) {
            auto* b = static_cast<BodyRec*>(co->getUserPointer());
            return {b->obj, b->id};
        }
        auto* c = static_cast<ColliderRec*>(co->getUserPointer());
        return {c->obj, c->id};
    }

    static bool isTriggerKind(Kind k) { return k == Kind::StaticTrigger || k == Kind::Sensor; }

    void collectContacts() {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            Kind ka = static_cast<Kind>(a->getUserIndex()), kb = static_cast<Kind>(b->getUserIndex());
            if (ka == Kind::None || kb == Kind::None) continue;
            if (isTriggerKind(ka) || isTriggerKind(kb)) {
                for (int j = 0; j < points; ++j) {
                    const btManifoldPoint& pt = m->getContactPoint(j);
                    if (pt.getDistance() > 0) continue;
                    ColliderRec* ca = colliderAt(a, pt.m_index0);
                    ColliderRec* cb = colliderAt(b, pt.m_index1);
                    if (!ca || !cb || ca == cb) continue;
                    ContactTracker::Key k = ContactTracker::key(ca->id, cb->id);
                    if (!triggerPairs.touch(k, steps, 1)) continue;
                    triggerSides[k] = {ca->obj, ca->id, cb->obj, cb->id};
                    pushBoth(Event::TriggerEnter, triggerSides[k]);
                }
                continue;
            }
            float closest = m->getContactPoint(0).getDistance();
            for (int j = 1; j < points; ++j)
                closest = std::min(closest, m->getContactPoint(j).getDistance());
            if (closest > kTouchDistance) continue;
            touchSolids(a, b);
        }
        endPairs(triggerPairs, triggerSides, 1, Event::TriggerExit);
        endPairs(solidPairs, solidSides, kContactGraceSteps, Event::CollisionExit);
    }

    void pushBoth(Event e, const PairSides& p) {
        pending.push_back({e, p.a, p.ia, p.b, p.ib});
        pending.push_back({e, p.b, p.ib, p.a, p.ia});
    }

    /// Notes that solids A and B touch; a new contact is reported to both.
    void touchSolids(const btCollisionObject* a, const btCollisionObject* b) {
        auto [oa, ia] = solidEntity(a);
        auto [ob, ib] = solidEntity(b);
        ContactTracker::Key k = ContactTracker::key(ia, ib);
        if (!solidPairs.touch(k, steps, kContactGraceSteps)) return;
        solidSides[k] = {oa, ia, ob, ib};
        pushBoth(Event::CollisionEnter, solidSides[k]);
    }

    /// Reports the end of every pair of TRACKER that has been apart for GRACE sub-steps.
    void endPairs(ContactTracker& tracker, std::map<ContactTracker::Key, PairSides>& sides, int grace,
                  Event e) {
        for (const ContactTracker::Key& k : tracker.prune(steps, grace)) {
            auto it = sides.find(k);
            if (it == sides.end()) continue;
            pushBoth(e, it->second);
            sides.erase(it);
        }
    }

    /// Forgets the pairs of ID without reporting their end (its collider or body is gone).
    void forgetPairs(unsigned long long id) {
        triggerPairs.forget(id);
        solidPairs.forget(id);
        for (auto* sides : {&triggerSides, &solidSides})
            std::erase_if(*sides,
                          [&](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
    }

    void recordSweeps() {
        sweeps.clear();
        for (auto& b : bodies)
            if (b->body && b->comp->continuousCollision && !b->comp->isKinematic)
                sweeps.push_back({b.get(), b->body->getWorldTransform()});
    }

    /// Sweeps of a continuous body's boxes: statics and other bodies it does not touch yet.
    struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
        const Impl& impl;
        const BodyRec& self;
        SweepCallback(const Impl& i, const BodyRec& b, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), impl(i), self(b) {
            m_collisionFilterGroup = kGroupDynamic;
            m_collisionFilterMask = kGroupStatic | kGroupDynamic;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!o->hasContactResponse() || o->getUserIndex2() == self.key) return false;
            Kind k = static_cast<Kind>(o->getUserIndex());
            if (k != Kind::Body && k != Kind::StaticSolid) return false;
            // A pair already in contact is the solver's to resolve.
            auto [obj, id] = solidEntity(o);
            return !impl.solidPairs.seenSince(ContactTracker::key(self.id, id), impl.steps - 1);
        }
    };

    /// What world.convexSweepTest(SHAPE, FROM, TO, CB) finds for the closest-hit CB, from the
    /// ray grid where it can tell (CB then only answers which objects it takes).
    RayIndex::SweepHit closestSweep(const btConvexShape& shape, const btTransform& from,
                                    const btTransform& to,
                                    btCollisionWorld::ClosestConvexResultCallback& cb) {
        if (std::optional<RayIndex::SweepHit> indexed = rays.sweep(world, shape, from, to, cb))
            return *indexed;
        world.convexSweepTest(&shape, from, to, cb);
        if (!cb.hasHit()) return {};
        return {cb.m_hitCollisionObject, cb.m_closestHitFraction, cb.m_hitNormalWorld, cb.m_hitPointWorld};
    }

    /// A continuous body that crossed a solid during the last sub-step is put back where it
    /// first touched it; against a static it also loses the speed into it.
    void sweepFastBodies() {
        for (const SweepStart& s : sweeps) {
            BodyRec& b = *s.body;
            if (!b.body || !b.shape) continue;
            btTransform to = b.body->getWorldTransform();
            btVector3 move = to.getOrigin() - s.from.getOrigin();
            float len = move.length();
            if (len < kSweepMinMove) continue;
            float best = 1;
            const btCollisionObject* hit = nullptr;
            btVector3 normal(0, 1, 0);
            for (int i = 0; i < b.shape->getNumChildShapes(); ++i) {
                auto* box = static_cast<const btConvexShape*>(b.shape->getChildShape(i));
                const btTransform& child = b.shape->getChildTransform(i);
                btTransform from = s.from * child, dest = to * child;
                SweepCallback cb(*this, b, from.getOrigin(), dest.getOrigin());
                RayIndex::SweepHit found = closestSweep(*box, from, dest, cb);
                if (found.object && found.fraction < best) {
                    best = found.fraction;
                    hit = found.object;
                    normal = found.normal_ws;
                }
            }
            if (!hit) continue;
            float f = std::max(0.0f, best - kSweepBackOff / len);
            btTransform at;
            at.setOrigin(s.from.getOrigin().lerp(to.getOrigin(), f));
            at.setRotation(s.from.getRotation().slerp(to.getRotation(), f));
            b.body->setWorldTransform(at);
            b.body->setInterpolationWorldTransform(at);
            if (normal.dot(move) > 0) normal = -normal;
            bool movable =
                static_cast<Kind>(hit->getUserIndex()) == Kind::Body && !hit->isStaticOrKinematicObject();
            if (!movable) {
                btVector3 v = b.body->getLinearVelocity();
                btScalar into = v.dot(normal);
                if (into < 0) b.body->setLinearVelocity(v - normal * into);
            }
            placeSensors(b);
            touchSolids(b.body.get(), hit);
        }
    }

    void deliver() {
        auto events = std::move(pending);
        pending.clear();
        for (const Pending& e : events) {
            if (!findLiveComponent(e.receiverId) || !findLiveComponent(e.otherId)) continue;
            if (!e.receiver->activeInHierarchy()) continue;
            Contact contact{e.other, e.other->name(), e.other->tag()};
            const auto& comps = e.receiver->components();
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (!c->isActiveAndEnabled()) continue;
                switch (e.event) {
                case Event::TriggerEnter:
                    c->onTriggerEnter(contact);
                    break;
                case Event::TriggerExit:
                    c->onTriggerExit(contact);
                    break;
                case Event::CollisionEnter:
                    c->onCollisionEnter(contact);
                    break;
                case Event::CollisionExit:
                    c->onCollisionExit(contact);
                    break;
                }
            }
        }
    }

    /// Takes REC out of Bullet's world and of every lookup; its entry in COLLIDERS goes at
    /// the next walk over them.
    void removeColliderRec(ColliderRec* rec) {
        unbuild(*rec);
        forgetPairs(rec->id);
        colliderOf.erase(rec->comp);
        if (auto it = collidersOn.find(rec->obj); it != collidersOn.end() && --it->second == 0)
            collidersOn.erase(it);
        rec->gone = true;
        ++goneColliders;
    }

    /// Removes RECS in their order; the list of records is gone through once, not once per
    /// record (a level leaves with about a thousand colliders).
    void removeColliderRecs(const std::vector<ColliderRec*>& recs) {
        for (ColliderRec* rec : recs)
            removeColliderRec(rec);
        dropGoneColliders();
    }

    /// COLLIDERS without the entries of removed records: every walk over the records goes
    /// through this, since a removed record's object may be gone.
    std::vector<std::unique_ptr<ColliderRec>>& colliderList() {
        dropGoneColliders();
        return colliders;
    }

    /// The entries of removed records leave COLLIDERS, the others keeping their order.
    void dropGoneColliders() {
        if (goneColliders == 0) return;
        std::erase_if(colliders, [](const auto& c) { return c->gone; });
        goneColliders = 0;
    }

    void removeBodyRec(BodyRec* rec) {
        dropBodyParts(*rec);
        forgetPairs(rec->id);
        bodyOf.erase(rec->comp);
        if (auto it = bodiesOn.find(rec->obj); it != bodiesOn.end()) {
            std::erase(it->second, rec);
            if (it->second.empty()) bodiesOn.erase(it);
        }
        std::erase_if(bodies, [&](auto& p) { return p.get() == rec; });
        dirty = true;
    }
};

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {
    liveWorlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    std::erase(liveWorlds(), this);
    for (auto& c : m->colliderList())
        if (findLiveComponent(c->id)) c->comp->m_world = nullptr;
    for (auto& b : m->bodies)
        if (findLiveComponent(b->id)) b->comp->m_world = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    return liveWorlds().empty() ? nullptr : liveWorlds().back();
}

void PhysicsWorld::physicsStep(float dt) {
    if (!(dt > 0)) return;
    m->accumulator += dt;
    int count = 0;
    // A hair of tolerance keeps fixed 1/60 s frames at exactly one sub-step each.
    while (m->accumulator >= kSubStep * 0.999f && count < kMaxSubSteps) {
        m->accumulator -= kSubStep;
        ++count;
    }
    if (m->accumulator < 0) m->accumulator = 0;
    if (count == kMaxSubSteps) m->accumulator = std::min(m->accumulator, kSubStep);
    if (count == 0) return;

    m->resolve();
    m->syncStatics();
    m->resolve();
    m->syncBodiesFromObjects();
    for (int i = 0; i < count; ++i) {
        auto listeners = m->listeners;
        for (PhysicsStepListener* l : listeners)
            if (std::find(m->listeners.begin(), m->listeners.end(), l) != m->listeners.end())
                l->fixedStep(kSubStep);
        m->resolve();
        for (auto& b : m->bodies) {
            if (!b->body) continue;
            // Wheels push before gravity and integration, so a car at rest reads zero velocity.
            if (b->vehicle && b->vehicle->getNumWheels() > 0) b->vehicle->updateVehicle(kSubStep);
            m->placeSensors(*b);
        }
        m->recordSweeps();
        m->world.stepSimulation(kSubStep, 0, kSubStep);
        ++m->steps;
        m->sweepFastBodies();
        m->collectContacts();
    }
    m->writeBodiesToObjects();
    m->deliver();
}

namespace {
/// Whether O goes away with scene S (objects kept across scene changes do not).
bool leavesWith(const SceneObject& o, const Scene& s) {
    const SceneObject* root = &o;
    while (root->parent())
        root = root->parent();
    return o.scene() == &s && !root->persistent();
}
} // namespace

void PhysicsWorld::sceneUnloading(Scene& s) {
    std::vector<BodyRec*> bodies;
    for (auto& b : m->bodies)
        if (leavesWith(*b->obj, s)) bodies.push_back(b.get());
    for (BodyRec* b : bodies) {
        b->comp->m_world = nullptr;
        m->removeBodyRec(b);
    }
    std::vector<ColliderRec*> colliders;
    for (auto& c : m->colliderList())
        if (leavesWith(*c->obj, s)) colliders.push_back(c.get());
    for (ColliderRec* c : colliders)
        c->comp->m_world = nullptr;
    m->removeColliderRecs(colliders);
    m->pending.clear();
    // The next scene starts on a whole step, whatever the last frame here left over, so a
    // scene played again from its first frame takes its steps on the same frames.
    m->accumulator = 0;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 from_ws, Vec3 to_ws, const SceneObject* ignore) {
    m->resolve();
    int ignoreKey = 0;
    const void* ignoreObj = nullptr;
    if (ignore) {
        for (const SceneObject* o = ignore; o && !ignoreKey; o = o->parent()) {
            auto on = m->bodiesOn.find(o);
            if (on == m->bodiesOn.end()) continue;
            if (on->second.size() == 1) {
                ignoreKey = on->second.front()->key;
                continue;
            }
            for (auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                    auto it = m->bodyOf.find(rb);
                    if (it != m->bodyOf.end()) ignoreKey = it->second->key;
                }
        }
        ignoreObj = m->registeredCollider(*ignore);
    }
    btVector3 from = toBt(from_ws), to = toBt(to_ws);
    BoxRayHit found = castBoxRay(m->rays, m->world, from, to, [&](const btCollisionObject& o) {
        return rayMayHit(o, ignoreKey, ignoreObj);
    });
    if (!found.object) return std::nullopt;
    RaycastHit hit;
    hit.point_ws = fromBt(from.lerp(to, found.fraction));
    hit.normal_ws = fromBt(found.normal_ws);
    hit.fraction = found.fraction;
    auto kind = static_cast<Kind>(found.object->getUserIndex());
    if (kind == Kind::Body)
        hit.object = static_cast<BodyRec*>(found.object->getUserPointer())->obj;
    else if (kind != Kind::None)
        hit.object = static_cast<ColliderRec*>(found.object->getUserPointer())->obj;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 from_ws, Vec3 to_ws, float radius,
                                                   const SceneObject* ignore) {
    m->resolve();
    const void* ignoreObj = ignore ? m->registeredCollider(*ignore) : nullptr;
    struct StaticsOnly : btCollisionWorld::ClosestConvexResultCallback {
        const void* skip;
        StaticsOnly(const btVector3& a, const btVector3& b, const void* s)
            : ClosestConvexResultCallback(a, b), skip(s) {
            m_collisionFilterGroup = kGroupDynamic;
            m_collisionFilterMask = kGroupStatic;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return static_cast<Kind>(o->getUserIndex()) == Kind::StaticSolid && o->getUserPointer() != skip;
        }
    };
    btVector3 from = toBt(from_ws), to = toBt(to_ws);
    if ((to - from).length2() < 1e-12f) return std::nullopt;
    btSphereShape ball(std::max(radius, 0.001f));
    StaticsOnly cb(from, to, ignoreObj);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    RayIndex::SweepHit found = m->closestSweep(ball, a, b, cb);
    if (!found.object) return std::nullopt;
    RaycastHit hit;
    hit.fraction = found.fraction;
    hit.point_ws = fromBt(found.point_ws);
    hit.normal_ws = fromBt(found.normal_ws);
    hit.object = static_cast<ColliderRec*>(found.object->getUserPointer())->obj;
    return hit;
}

long long PhysicsWorld::subStepCount() const {
    return m->steps;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(m->colliders.size() - m->goneColliders);
}

void PhysicsWorld::addCollider(BoxCollider& c) {
    if (c.m_world) return;
    c.m_world = this;
    auto rec = std::make_unique<ColliderRec>();
    rec->comp = &c;
    rec->id = c.id();
    rec->seq = ++m->nextSeq;
    rec->obj = &c.object();
    m->colliderOf[&c] = rec.get();
    ++m->collidersOn[rec->obj];
    m->colliders.push_back(std::move(rec));
    m->dirty = true;
}

void PhysicsWorld::removeCollider(BoxCollider& c) {
    auto it = m->colliderOf.find(&c);
    if (it != m->colliderOf.end()) m->removeColliderRec(it->second);
    if (c.m_world == this) c.m_world = nullptr;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.m_world) return;
    rb.m_world = this;
    auto rec = std::make_unique<BodyRec>();
    rec->comp = &rb;
    rec->id = rb.id();
    rec->obj = &rb.object();
    rec->key = ++m->nextKey;
    m->bodyOf[&rb] = rec.get();
    m->bodiesOn[rec->obj].push_back(rec.get());
    m->bodies.push_back(std::move(rec));
    m->dirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    auto it = m->bodyOf.find(&rb);
    if (it != m->bodyOf.end()) m->removeBodyRec(it->second);
    if (rb.m_world == this) rb.m_world = nullptr;
}

void PhysicsWorld::markDirty(BoxCollider& c) {
    auto it = m->colliderOf.find(&c);
    if (it == m->colliderOf.end()) return;
    m->unbuild(*it->second);
    m->dirty = true;
}

void PhysicsWorld::markDirty(Rigidbody& rb) {
    auto it = m->bodyOf.find(&rb);
    if (it == m->bodyOf.end()) return;
    it->second->dirty = true;
    m->dirty = true;
}

void PhysicsWorld::addStepListener(PhysicsStepListener* l) {
    if (std::find(m->listeners.begin(), m->listeners.end(), l) == m->listeners.end())
        m->listeners.push_back(l);
}

void PhysicsWorld::removeStepListener(PhysicsStepListener* l) {
    std::erase(m->listeners, l);
}

btRigidBody* PhysicsWorld::bulletBody(Rigidbody& rb) {
    auto it = m->bodyOf.find(&rb);
    if (it == m->bodyOf.end()) return nullptr;
    m->resolve();
    return it->second->body.get();
}

Vec3 PhysicsWorld::bodyVelocity(const Rigidbody& rb) const {
    auto it = m->bodyOf.find(&rb);
    if (it == m->bodyOf.end() || !it->second->body) return {};
    return fromBt(it->second->body->getLinearVelocity());
}

Vec3 PhysicsWorld::bodyAngularVelocity(const Rigidbody& rb) const {
    auto it = m->bodyOf.find(&rb);
    if (it == m->bodyOf.end() || !it->second->body) return {};
    return fromBt(it->second->body->getAngularVelocity());
}

bool PhysicsWorld::bodyAsleep(const Rigidbody& rb) const {
    auto it = m->bodyOf.find(&rb);
    return it != m->bodyOf.end() && it->second->body && !it->second->body->isActive();
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, Vec3 v) {
    if (btRigidBody* b = bulletBody(rb)) {
        b->setLinearVelocity(toBt(v));
        b->activate(true);
    }
}

void PhysicsWorld::teleportBody(Rigidbody& rb, Vec3 position_ws, Quat rotation_ws) {
    rb.object().setPosition(position_ws);
    rb.object().setRotation(rotation_ws);
    auto it = m->bodyOf.find(&rb);
    if (it == m->bodyOf.end()) return;
    m->resolve();
    BodyRec& b = *it->second;
    if (!b.body) return;
    m->placeBody(b, b.obj->position(), b.obj->rotation(), true);
    if (b.vehicle) b.vehicle->resetSuspension();
}

btRaycastVehicle* PhysicsWorld::vehicle(Rigidbody& rb, bool create) {
    auto it = m->bodyOf.find(&rb);
    if (it == m->bodyOf.end()) return nullptr;
    BodyRec& b = *it->second;
    if (b.vehicle || !create) return b.vehicle.get();
    m->resolve();
    if (!b.body) return nullptr;
    b.raycaster = std::make_unique<WheelRaycaster>(&m->world, &m->rays, b.key);
    b.vehicle = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), b.body.get(),
                                                   b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    Impl::keepAwakeIfDriven(b);
    return b.vehicle.get();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return m->world;
}

} // namespace eng
