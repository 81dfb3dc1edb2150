// RayIndex: the box ray casts of castBoxRay and Bullet's closest-hit shape sweeps, answered
// from a grid of the world's static objects instead of a walk down Bullet's broadphase trees
// (a city level's few hundred static boxes make that walk most of what a wheel's ray or the
// camera's ray and ball cost).
//
// The answer is Bullet's to the bit. Both keep the nearest hit and, among hits at exactly the
// same distance, the one the broadphase met first; that order is Bullet's own. So the index
// answers only when one object alone is nearest, and gives up (the caller asks Bullet) when
// two tie, or when it cannot tell whether the broadphase would have met the nearest one at
// all: a moving body's broadphase bounds trail its pose by a step, and a ray that grazes
// those bounds is left to Bullet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/box_raycast.h"

namespace eng {

class RayIndex {
  public:
    /// Objects came into the world or left it, or static-flagged ones moved: the index keeps
    /// pointers to them all, and the statics' bounds (bodies are looked at afresh by every cast).
    void markStale() { m_stale = true; }

    /// What castBoxRay(WORLD, FROM, TO, ACCEPT) gives, or nothing when the index cannot say.
    /// WORLD must use a btDbvtBroadphase (otherwise the index never answers). ACCEPT may be
    /// asked about objects the broadphase would not have offered it, so it must only answer.
    std::optional<BoxRayHit> cast(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                  const std::function<bool(const btCollisionObject&)>& accept);

    /// What a btCollisionWorld::ClosestConvexResultCallback holds after a sweep.
    struct SweepHit {
        const btCollisionObject* object = nullptr; ///< nullptr: nothing was hit
        float fraction = 1;
        btVector3 normal_ws{0, 0, 0}, point_ws{0, 0, 0};
    };
    /// What WORLD.convexSweepTest(SHAPE, FROM, TO, CALLBACK, 0) finds, for a closest-hit
    /// CALLBACK that takes the objects FILTER's needsCollision() takes; nothing when the index
    /// cannot say. FILTER is asked about objects the sweep would not have offered it.
    std::optional<SweepHit> sweep(const btCollisionWorld& world, const btConvexShape& shape,
                                  const btTransform& from, const btTransform& to,
                                  const btCollisionWorld::ConvexResultCallback& filter);

  private:
    struct Entry {
        const btCollisionObject* object;
        btVector3 lo, hi; ///< the bounds of its shape, a little wider
    };

    /// Grid cells I0..I1 along x and K0..K1 along z (an empty range for none).
    struct Cells {
        int i0, i1, k0, k1;
    };
    /// The cells the bounds LO..HI reach into, clamped to the grid.
    Cells cellsOf(const btVector3& lo, const btVector3& hi) const;
    void rebuild(const btCollisionWorld& world);
    /// Rebuilds the index if WORLD's objects changed since; false when it cannot answer at all.
    bool ready(const btCollisionWorld& world);
    /// Calls VISIT once with each static entry whose bounds meet LO..HI.
    template <class F> void forEachStaticMeeting(const btVector3& lo, const btVector3& hi, F&& visit);

    bool m_stale = true;
    bool m_usable = false;
    int m_objectCount = -1;
    std::vector<Entry> m_statics;
    std::vector<const btCollisionObject*> m_movers; ///< everything not static-flagged
    // A grid over x and z: cell (i, k) lists the statics whose bounds reach into it.
    float m_x0 = 0, m_z0 = 0, m_cell = 1;
    int m_nx = 0, m_nz = 0;
    std::vector<std::uint32_t> m_cellStart; ///< m_nx * m_nz + 1 offsets into m_cellItems
    std::vector<std::uint32_t> m_cellItems;
    std::vector<std::uint32_t> m_wide; ///< statics reaching over too many cells to file
    std::vector<std::uint32_t> m_seen; ///< per static, the last cast that met it
    std::uint32_t m_castStamp = 0;
    struct SweepCandidate {
        double earliest; ///< no stop on the object comes before this fraction of the sweep
        const btCollisionObject* object;
        bool unsure; ///< the broadphase's walk may or may not reach it
    };
    std::vector<SweepCandidate> m_sweepCandidates; ///< kept between sweeps for its room
};

/// castBoxRay's answer, from INDEX where it can give it.
BoxRayHit castBoxRay(RayIndex& index, btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     const std::function<bool(const btCollisionObject&)>& accept);

} // namespace eng
