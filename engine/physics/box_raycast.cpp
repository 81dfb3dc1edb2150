/*
 * Finds where a segment first enters a box, by clipping it in the box's own frame. castBoxRay lets
 * Bullet's broadphase offer objects to CandidateCallback, while castBoxRayAt goes straight to one
 * object. Both end in castShape, which walks compounds down to their boxes and keeps the nearest
 * entry in one shared BoxRayHit.
 */
#include "engine/physics/box_raycast.h"

#include <cmath>

namespace eng {

namespace {

/// Clips FROM..TO (world) against the box of half extents HALF at T; true with the entry.
bool clipBox(const btTransform& t, const btVector3& half, const btVector3& from, const btVector3& to,
             float& enter, btVector3& normal_ws) {
    // The inverse pose turns the box into an axis-aligned one around the origin. Its scale-free
    // transform leaves fractions along the segment unchanged.
    btTransform inv = t.inverse();
    btVector3 o = inv(from);
    btVector3 d = inv.getBasis() * (to - from);
    float tMin = 0, tMax = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing by d[i] would blow up, so only the start's
        // position between them decides.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        // With half 1, o -3 and d 4, a is 0.5 and b is 1: entry halfway, through the low face, so
        // the normal is -1 on this axis.
        float a = (-half[i] - o[i]) / d[i];
        float b = (half[i] - o[i]) / d[i];
        float s = -1;
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > tMin) {
            tMin = a;
            axis = i;
            sign = s;
        }
        if (b < tMax) tMax = b;
        if (tMin > tMax) return false;
    }
    // A start exactly on a face ends here too, since its a of 0 does not exceed tMin.
    if (axis < 0) return false; // the segment starts inside the box
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    enter = tMin;
    normal_ws = t.getBasis() * n;
    return true;
}

void castShape(const btCollisionShape* shape, const btTransform& t, const btVector3& from,
               const btVector3& to, const btCollisionObject* owner, BoxRayHit& best) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        auto* box = static_cast<const btBoxShape*>(shape);
        float f;
        btVector3 n;
        // The strict comparison keeps the first box tested on a tie, and drops an entry exactly at
        // TO.
        if (clipBox(t, box->getHalfExtentsWithMargin(), from, to, f, n) && f < best.fraction) {
            best.fraction = f;
            best.normal_ws = n;
            best.object = owner;
        }
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Children pass OWNER on unchanged, so a hit names the whole object and not the child
        // shape.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            castShape(compound->getChildShape(i), t * compound->getChildTransform(i), from, to, owner, best);
    }
}

struct CandidateCallback : btCollisionWorld::RayResultCallback {
    const btVector3 &from, &to;
    const std::function<bool(const btCollisionObject&)>& accept;
    mutable BoxRayHit best;
    CandidateCallback(const btVector3& f, const btVector3& t,
                      const std::function<bool(const btCollisionObject&)>& a)
        : from(f), to(t), accept(a) {}
    // Does the real work as a side effect of Bullet's filter query, which is const and so needs
    // BEST to be mutable.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (accept(*o)) castShape(o->getCollisionShape(), o->getWorldTransform(), from, to, o, best);
        return false; // the exact test above replaces Bullet's narrow phase
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
};

} // namespace

BoxRayHit castBoxRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     const std::function<bool(const btCollisionObject&)>& accept) {
    CandidateCallback cb(from, to, accept);
    world.rayTest(from, to, cb);
    return cb.best;
}

BoxRayHit castBoxRayAt(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    BoxRayHit best;
    castShape(object.getCollisionShape(), object.getWorldTransform(), from, to, &object, best);
    return best;
}

} // namespace eng
