// Exact ray casts against box-shaped Bullet objects (boxes and compounds of boxes). Bullet's
// own ray test runs GJK, whose tolerance grows with the shape: on a road box hundreds of
// metres long it misses by centimetres, which makes wheels bob. This one clips the ray
// against each box's slabs instead; the broadphase still picks the candidates.
#pragma once

#include <functional>

#include <btBulletDynamicsCommon.h>

namespace eng {

struct BoxRayHit {
    const btCollisionObject* object = nullptr; ///< nullptr when nothing was hit
    float fraction = 1;                        ///< 0 at FROM, 1 at TO
    btVector3 normal_ws{0, 1, 0};
};

/// The first box surface that the segment FROM..TO enters, among the objects that ACCEPT
/// takes. A segment that starts inside a box does not hit that box.
BoxRayHit castBoxRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     const std::function<bool(const btCollisionObject&)>& accept);

/// The first surface of OBJECT's boxes that FROM..TO enters, as castBoxRay would find it were
/// OBJECT the only one; no object when it misses.
BoxRayHit castBoxRayAt(const btCollisionObject& object, const btVector3& from, const btVector3& to);

} // namespace eng
