// HitFeedback: shows where the player's car struck an obstacle. On a hit the obstacle's outline
// flashes white for a moment (a glowing shell over its collider, so it works on the city's
// batched props too) and a small puff of dust swells and fades at the point struck. Seen from
// the chase camera an obstacle struck by the nose is mostly hidden behind the car, so the hit
// also throws a burst of sparks and a few chips up and out from the point struck, high enough to
// show over the roof and round the sides, round a short flash of light (a glow drawn over the
// scene). The effect objects ride under the car and are pinned in the world while they show.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace eng {
class LensFlare;
class SceneObject;
class BoxCollider;
} // namespace eng

namespace curbside {

/// The point of the box (CENTRE, ROTATION, HALF extents) nearest to P, all in world space.
eng::Vec3 nearestPointOnBox(eng::Vec3 centre, eng::Quat rotation, eng::Vec3 half, eng::Vec3 p);

/// One piece of a hit's burst T seconds after the hit: where it is from the point struck, how it
/// is turned and how big it is against its full size (0 once it has gone out).
struct BurstPiece {
    eng::Vec3 offset;
    eng::Quat rotation;
    float size = 0;
};
/// Piece I of COUNT of a burst thrown away from the car along AWAY (a unit vector on the ground):
/// the pieces fan out round AWAY and upward and fall back under gravity. Sparks (CHIP false) fly
/// fast, stretched along their flight, and shrink out within LIFE seconds; chips fly slower and
/// tumble, at full size until LIFE.
BurstPiece burstPiece(int i, int count, bool chip, float t, float life, eng::Vec3 away);

class HitFeedback : public eng::Component {
  public:
    eng::SceneObject* flash = nullptr; ///< a unit box, hidden until a hit (default: child "HitFlash")
    eng::SceneObject* puff = nullptr;  ///< the dust puff, hidden until a hit (default: child "HitPuff")
    eng::SceneObject* spark = nullptr; ///< a glow (LensFlare), hidden until a hit (default: child "HitSpark")
    /// The burst: children named "spark..." and "chip...", hidden until a hit (default: child "HitSparks")
    eng::SceneObject* sparks = nullptr;
    float flashSeconds = 0.18f;
    float puffSeconds = 0.6f;
    float puffSize = 1.4f; ///< m across at its largest
    float sparkSeconds = 0.16f;
    float sparkSize = 1.6f; ///< m across at its largest
    float burstSeconds = 0.45f;
    float sparkRise = 0.45f; ///< m above the point struck, toward what the chase camera sees

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void onCollisionEnter(const eng::Contact& other) override;
    void update() override;

  private:
    void show(eng::SceneObject* o, bool on);

    void showSpark(float dt);
    void showBurst(float dt);

    struct Piece {
        eng::SceneObject* object;
        eng::Vec3 scale; ///< its full size, as the scene gave it
        bool chip;
    };
    std::vector<Piece> m_pieces;
    float m_flashLeft = 0, m_puffLeft = 0, m_sparkLeft = 0, m_burstLeft = 0;
    eng::Vec3 m_flashAt, m_flashSize, m_puffAt, m_away{0, 0, 1};
    eng::Quat m_flashRot;
};

} // namespace curbside
