// HitFeedback: shows where the player's car struck an obstacle. On a hit the obstacle's outline
// flashes white for a moment (a glowing shell over its collider, so it works on the city's
// batched props too) and a small puff of dust swells and fades at the point struck. Seen from
// the chase camera an obstacle struck by the nose is mostly hidden behind the car, so a bright
// burst of light (a glow drawn over the scene) also flares at the point struck, big enough to
// show over the roof and round the sides. The effect objects ride under the car and are pinned
// in the world while they show.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class LensFlare;
class SceneObject;
class BoxCollider;
} // namespace eng

namespace curbside {

/// The point of the box (CENTRE, ROTATION, HALF extents) nearest to P, all in world space.
eng::Vec3 nearestPointOnBox(eng::Vec3 centre, eng::Quat rotation, eng::Vec3 half, eng::Vec3 p);

class HitFeedback : public eng::Component {
  public:
    eng::SceneObject* flash = nullptr; ///< a unit box, hidden until a hit (default: child "HitFlash")
    eng::SceneObject* puff = nullptr;  ///< the dust puff, hidden until a hit (default: child "HitPuff")
    eng::SceneObject* spark = nullptr; ///< a glow (LensFlare), hidden until a hit (default: child "HitSpark")
    float flashSeconds = 0.18f;
    float puffSeconds = 0.6f;
    float puffSize = 1.4f; ///< m across at its largest
    float sparkSeconds = 0.3f;
    float sparkSize = 3.2f;  ///< m across at its largest
    float sparkRise = 0.45f; ///< m above the point struck, toward what the chase camera sees

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void onCollisionEnter(const eng::Contact& other) override;
    void update() override;

  private:
    void show(eng::SceneObject* o, bool on);

    void showSpark(float dt);

    float m_flashLeft = 0, m_puffLeft = 0, m_sparkLeft = 0;
    eng::Vec3 m_flashAt, m_flashSize, m_puffAt;
    eng::Quat m_flashRot;
};

} // namespace curbside
