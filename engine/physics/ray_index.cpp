#include "engine/physics/ray_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btTransformUtil.h>

namespace eng {

namespace {

/// How much wider than its shape's bounds a static is filed in the grid.
constexpr float kFilePad = 0.05f;
/// The most cells along either side of the grid, and the smallest cell.
constexpr int kMaxCells = 128;
constexpr float kMinCell = 2.0f;
/// A static reaching over more cells than this is not filed in the grid.
constexpr int kMaxCellsOfOne = 64;

/// The first t, T0 <= t <= T1, at which O + t * D lies in the box LO..HI; infinity when the
/// segment misses the box there.
double slabEntry(const double lo[3], const double hi[3], const double o[3], const double d[3], double t0,
                 double t1) {
    constexpr double kMiss = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (lo[i] > hi[i]) return kMiss;
        if (std::fabs(d[i]) < 1e-12) {
            if (o[i] < lo[i] || o[i] > hi[i]) return kMiss;
            continue;
        }
        double a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return kMiss;
    }
    return t0;
}

/// Whether the segment O + t * D, T0 <= t <= T1, meets the box LO..HI.
bool segmentMeetsBox(const double lo[3], const double hi[3], const double o[3], const double d[3], double t0,
                     double t1) {
    return std::isfinite(slabEntry(lo, hi, o, d, t0, t1));
}

/// The first t, 0 <= t <= 1, at which O + t * D lies in the box LO..HI; past 1 when none.
double segmentEntry(const double lo[3], const double hi[3], const double o[3], const double d[3]) {
    double t = slabEntry(lo, hi, o, d, 0, 1);
    return std::isfinite(t) ? t : 2;
}

/// A ray's or a sweep's path, O + t * D for 0 <= t <= 1, in double precision, and TOL: how far
/// apart (metres) two answers must lie to be told apart, as Bullet tests in single precision,
/// along a ray of its own making.
struct Segment {
    double o[3], d[3];
    double length, tol;
};

/// FROM..TO as a segment; nothing for one beyond numbers or too short to have a direction.
std::optional<Segment> segmentOf(const btVector3& from, const btVector3& to) {
    float scale = std::max({std::fabs(from.x()), std::fabs(from.y()), std::fabs(from.z()), std::fabs(to.x()),
                            std::fabs(to.y()), std::fabs(to.z())});
    if (!std::isfinite(scale) || !((to - from).length() > 1e-3)) return std::nullopt;
    Segment s{{from.x(), from.y(), from.z()}, {}, 0, 0};
    for (int i = 0; i < 3; ++i)
        s.d[i] = double(to[i]) - s.o[i];
    s.length = std::sqrt(s.d[0] * s.d[0] + s.d[1] * s.d[1] + s.d[2] * s.d[2]);
    // Bullet's single precision errs by far less than this at the coordinates of a level.
    s.tol = 1e-3 + 1e-6 * scale;
    return s;
}

enum class Meets { No, Yes, Unsure };

/// Whether the broadphase's walk along SEG reaches OBJECT: whether the segment meets the bounds
/// the broadphase keeps for it, told apart only beyond the segment's tolerance.
/// A swept shape's walk widens each set of bounds by the shape's own, GROWLO..GROWHI.
Meets broadphaseMeets(const btCollisionObject& object, const Segment& seg,
                      const btVector3& growLo = btVector3(0, 0, 0),
                      const btVector3& growHi = btVector3(0, 0, 0)) {
    auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return Meets::No;
    const btVector3 lo = proxy->leaf->volume.Mins() - growHi, hi = proxy->leaf->volume.Maxs() - growLo;
    const double tol = seg.tol, tolT = tol / seg.length;
    double innerLo[3], innerHi[3], outerLo[3], outerHi[3];
    for (int i = 0; i < 3; ++i) {
        innerLo[i] = lo[i] + tol;
        innerHi[i] = hi[i] - tol;
        outerLo[i] = lo[i] - tol;
        outerHi[i] = hi[i] + tol;
    }
    if (segmentMeetsBox(innerLo, innerHi, seg.o, seg.d, tolT, 1 - tolT)) return Meets::Yes;
    return segmentMeetsBox(outerLo, outerHi, seg.o, seg.d, -tolT, 1 + tolT) ? Meets::Unsure : Meets::No;
}

/// The nearest of a query's hits as Bullet keeps it, or nothing where the index cannot say
/// which one Bullet keeps: two at exactly the same distance (Bullet keeps the one its walk met
/// first), or one as near on an object the walk may or may not reach.
template <class Hit> class Nearest {
  public:
    /// A hit on an object the broadphase's walk reaches, may reach, or does not reach (MEETS).
    void offer(Meets meets, const Hit& hit) {
        switch (meets) {
        case Meets::No:
            return;
        case Meets::Unsure:
            m_unsure = std::min(m_unsure, hit.fraction);
            return;
        case Meets::Yes:
            break;
        }
        if (hit.fraction < m_best.fraction) {
            m_best = hit;
            m_tie = false;
        } else if (hit.fraction == m_best.fraction) {
            m_tie = true;
        }
    }
    /// No hit further along than this changes the answer.
    float reach() const { return std::min(m_best.fraction, m_unsure); }
    std::optional<Hit> answer() const {
        if (m_tie || m_unsure <= m_best.fraction) return std::nullopt;
        return m_best;
    }

  private:
    Hit m_best; ///< a default hit is a miss at the segment's end
    bool m_tie = false;
    float m_unsure = 2; ///< the nearest hit on an object the walk may or may not reach
};

/// The bounds of the segment FROM..TO, widened by PAD on every side and by a swept shape's
/// own bounds GROWLO..GROWHI.
void segmentBounds(const btVector3& from, const btVector3& to, double pad, btVector3& lo, btVector3& hi,
                   const btVector3& growLo = btVector3(0, 0, 0),
                   const btVector3& growHi = btVector3(0, 0, 0)) {
    btVector3 reach(static_cast<float>(pad), static_cast<float>(pad), static_cast<float>(pad));
    lo = from;
    hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo += growLo - reach;
    hi += growHi + reach;
}

} // namespace

RayIndex::Cells RayIndex::cellsOf(const btVector3& lo, const btVector3& hi) const {
    return {std::clamp(static_cast<int>((lo.x() - m_x0) / m_cell), 0, m_nx - 1),
            std::clamp(static_cast<int>((hi.x() - m_x0) / m_cell), 0, m_nx - 1),
            std::clamp(static_cast<int>((lo.z() - m_z0) / m_cell), 0, m_nz - 1),
            std::clamp(static_cast<int>((hi.z() - m_z0) / m_cell), 0, m_nz - 1)};
}

void RayIndex::rebuild(const btCollisionWorld& world) {
    m_stale = false;
    m_objectCount = world.getNumCollisionObjects();
    m_usable = dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase()) != nullptr;
    m_statics.clear();
    m_movers.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    btVector3 pad(kFilePad, kFilePad, kFilePad);
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* co = objects[i];
        if (!co->isStaticObject()) {
            m_movers.push_back(co);
            continue;
        }
        Entry e{co, {}, {}};
        co->getCollisionShape()->getAabb(co->getWorldTransform(), e.lo, e.hi);
        e.lo -= pad;
        e.hi += pad;
        m_statics.push_back(e);
    }
    m_seen.assign(m_statics.size(), 0);
    m_castStamp = 0;
    m_nx = m_nz = 0;
    m_cellStart.clear();
    m_cellItems.clear();
    m_wide.clear();
    if (m_statics.empty()) return;

    float x0 = m_statics[0].lo.x(), x1 = m_statics[0].hi.x();
    float z0 = m_statics[0].lo.z(), z1 = m_statics[0].hi.z();
    for (const Entry& e : m_statics) {
        x0 = std::min(x0, e.lo.x());
        x1 = std::max(x1, e.hi.x());
        z0 = std::min(z0, e.lo.z());
        z1 = std::max(z1, e.hi.z());
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(z0) || !std::isfinite(z1)) {
        m_usable = false; // a box somewhere beyond numbers: Bullet answers every ray
        return;
    }
    m_x0 = x0;
    m_z0 = z0;
    m_cell = std::max(kMinCell, std::max(x1 - x0, z1 - z0) / kMaxCells);
    m_nx = std::min(kMaxCells, static_cast<int>((x1 - x0) / m_cell) + 1);
    m_nz = std::min(kMaxCells, static_cast<int>((z1 - z0) / m_cell) + 1);

    // Each static goes in every cell its bounds reach: counted first, then placed. One that
    // reaches over many (a level's ground) is looked at by every cast instead.
    std::vector<Cells> cells(m_statics.size());
    m_cellStart.assign(static_cast<size_t>(m_nx) * m_nz + 1, 0);
    for (std::uint32_t s = 0; s < m_statics.size(); ++s) {
        Cells& r = cells[s] = cellsOf(m_statics[s].lo, m_statics[s].hi);
        if ((r.i1 - r.i0 + 1) * (r.k1 - r.k0 + 1) > kMaxCellsOfOne) {
            m_wide.push_back(s);
            r = {0, -1, 0, -1}; // in no cell
        }
        for (int k = r.k0; k <= r.k1; ++k)
            for (int i = r.i0; i <= r.i1; ++i)
                ++m_cellStart[static_cast<size_t>(k) * m_nx + i + 1];
    }
    for (size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_cellItems.resize(m_cellStart.back());
    std::vector<std::uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::uint32_t s = 0; s < m_statics.size(); ++s)
        for (int k = cells[s].k0; k <= cells[s].k1; ++k)
            for (int i = cells[s].i0; i <= cells[s].i1; ++i)
                m_cellItems[fill[static_cast<size_t>(k) * m_nx + i]++] = s;
}

bool RayIndex::ready(const btCollisionWorld& world) {
    if (m_stale || world.getNumCollisionObjects() != m_objectCount) rebuild(world);
    return m_usable;
}

template <class F> void RayIndex::forEachStaticMeeting(const btVector3& lo, const btVector3& hi, F&& visit) {
    if (m_nx == 0 || hi.x() < m_x0 || hi.z() < m_z0 || lo.x() > m_x0 + m_cell * m_nx ||
        lo.z() > m_z0 + m_cell * m_nz)
        return;
    if (++m_castStamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_castStamp = 1;
    }
    auto offer = [&](std::uint32_t s) {
        const Entry& e = m_statics[s];
        if (e.lo.x() > hi.x() || e.hi.x() < lo.x() || e.lo.y() > hi.y() || e.hi.y() < lo.y() ||
            e.lo.z() > hi.z() || e.hi.z() < lo.z())
            return;
        visit(e);
    };
    for (std::uint32_t s : m_wide)
        offer(s);
    const Cells r = cellsOf(lo, hi);
    bool oneCell = r.i0 == r.i1 && r.k0 == r.k1; // nothing is met twice
    for (int k = r.k0; k <= r.k1; ++k)
        for (int i = r.i0; i <= r.i1; ++i) {
            size_t c = static_cast<size_t>(k) * m_nx + i;
            for (std::uint32_t n = m_cellStart[c]; n < m_cellStart[c + 1]; ++n) {
                std::uint32_t s = m_cellItems[n];
                if (!oneCell) {
                    if (m_seen[s] == m_castStamp) continue;
                    m_seen[s] = m_castStamp;
                }
                offer(s);
            }
        }
}

std::optional<BoxRayHit> RayIndex::cast(const btCollisionWorld& world, const btVector3& from,
                                        const btVector3& to,
                                        const std::function<bool(const btCollisionObject&)>& accept) {
    if (!ready(world)) return std::nullopt;
    std::optional<Segment> seg = segmentOf(from, to);
    if (!seg) return std::nullopt;
    const double tol = seg->tol;
    Nearest<BoxRayHit> nearest;
    auto consider = [&](const btCollisionObject& o) {
        if (!accept(o)) return;
        BoxRayHit h = castBoxRayAt(o, from, to);
        if (h.object) nearest.offer(broadphaseMeets(o, *seg), h);
    };
    btVector3 lo, hi;
    segmentBounds(from, to, tol, lo, hi);
    forEachStaticMeeting(lo, hi, [&](const Entry& e) {
        // Most statics near the segment's bounds lie beside the segment itself.
        double elo[3] = {e.lo.x() - tol, e.lo.y() - tol, e.lo.z() - tol};
        double ehi[3] = {e.hi.x() + tol, e.hi.y() + tol, e.hi.z() + tol};
        if (segmentMeetsBox(elo, ehi, seg->o, seg->d, -1e-6, 1 + 1e-6)) consider(*e.object);
    });
    for (const btCollisionObject* m : m_movers)
        consider(*m);
    return nearest.answer();
}

std::optional<RayIndex::SweepHit> RayIndex::sweep(const btCollisionWorld& world, const btConvexShape& shape,
                                                  const btTransform& from, const btTransform& to,
                                                  const btCollisionWorld::ConvexResultCallback& filter) {
    if (!ready(world)) return std::nullopt;
    const btVector3 &a = from.getOrigin(), &b = to.getOrigin();
    std::optional<Segment> seg = segmentOf(a, b);
    if (!seg) return std::nullopt;
    const double tol = seg->tol;
    // The bounds of the shape over the sweep, as the world's own sweep widens the walk by them.
    btVector3 linVel, angVel, shapeLo, shapeHi;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linVel, angVel);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angVel, 1.0f, shapeLo, shapeHi);
    if (!std::isfinite(shapeLo.length2()) || !std::isfinite(shapeHi.length2())) return std::nullopt;

    Nearest<SweepHit> nearest;
    // The shape comes no nearer an object than its bounds allow before the centre enters the
    // object's bounds widened by the shape's (and by what the sweep's own stepping leaves).
    double widen = tol + 2e-3;
    auto earliest = [&](const btVector3& olo, const btVector3& ohi) {
        double lo[3], hi[3];
        for (int i = 0; i < 3; ++i) {
            lo[i] = double(olo[i]) + shapeLo[i] - widen;
            hi[i] = double(ohi[i]) + shapeHi[i] + widen;
        }
        return segmentEntry(lo, hi, seg->o, seg->d);
    };
    m_sweepCandidates.clear();
    auto collect = [&](const btCollisionObject& o, const btVector3& olo, const btVector3& ohi) {
        // What the walk never reaches cannot count, whatever the sweep would find on it.
        Meets meets = broadphaseMeets(o, *seg, shapeLo, shapeHi);
        auto* proxy = const_cast<btBroadphaseProxy*>(o.getBroadphaseHandle());
        if (meets == Meets::No || !proxy || !filter.needsCollision(proxy)) return;
        double t = earliest(olo, ohi);
        if (t <= 1) m_sweepCandidates.push_back({t, &o, meets == Meets::Unsure});
    };
    auto consider = [&](const btCollisionObject& o, Meets meets) {
        // Each object alone: what the world's sweep finds on one does not depend on the others.
        btCollisionWorld::ClosestConvexResultCallback alone(a, b);
        btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(&o),
                                            o.getCollisionShape(), o.getWorldTransform(), alone, 0);
        if (alone.hasHit())
            nearest.offer(meets,
                          {&o, alone.m_closestHitFraction, alone.m_hitNormalWorld, alone.m_hitPointWorld});
    };
    btVector3 lo, hi;
    segmentBounds(a, b, tol, lo, hi, shapeLo, shapeHi);
    forEachStaticMeeting(lo, hi, [&](const Entry& e) { collect(*e.object, e.lo, e.hi); });
    for (const btCollisionObject* m : m_movers) {
        btVector3 mlo, mhi;
        m->getCollisionShape()->getAabb(m->getWorldTransform(), mlo, mhi);
        collect(*m, mlo, mhi);
    }
    // Nearest first: once the shape cannot reach the next one before the best stop so far,
    // it reaches none of the rest either (a tie at the best still gets looked at).
    std::sort(m_sweepCandidates.begin(), m_sweepCandidates.end(),
              [](const SweepCandidate& x, const SweepCandidate& y) { return x.earliest < y.earliest; });
    for (const SweepCandidate& c : m_sweepCandidates) {
        if (c.earliest > double(nearest.reach()) + 1e-6) break;
        consider(*c.object, c.unsure ? Meets::Unsure : Meets::Yes);
    }
    return nearest.answer();
}

BoxRayHit castBoxRay(RayIndex& index, btCollisionWorld& world, const btVector3& from, const btVector3& to,
                     const std::function<bool(const btCollisionObject&)>& accept) {
    if (std::optional<BoxRayHit> hit = index.cast(world, from, to, accept)) return *hit;
    return castBoxRay(world, from, to, accept);
}

} // namespace eng
