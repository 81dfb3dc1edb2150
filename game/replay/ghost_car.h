// GhostCar: a translucent copy of a car's body that drives the line of a kept win, pose by
// pose, from the frame the player's engine starts. It has no collider or body: nothing can
// touch it. Near the player's car it fades, so that it never hides the car, the bay lines or
// the cones the player is steering past (it starts where the player's car starts).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/replay/ghost_file.h"

namespace eng {
class MeshRenderer;
class Scene;
} // namespace eng

namespace curbside {

class GhostCar : public eng::Component {
  public:
    /// Whether ghosts are drawn (the player may switch them off).
    static inline bool shown = true;

    /// Makes the ghost of RUN in SCENE, shaped like the scene's "carN" for the run's car;
    /// nullptr when that car is missing.
    static GhostCar* spawn(eng::Scene& scene, GhostRun run);

    void update() override;
    /// Shows or hides the ghost's body.
    void show(bool on);
    const GhostRun& run() const { return m_run; }
    /// The pose the ghost shows FRAME frames after the player's engine started.
    GhostPose poseAt(int frame) const;
    /// How see-through the ghost is drawn DISTANCE metres from the player's car: kAlpha from
    /// kClearDistance on, down to a quarter of it where the two overlap.
    static float alphaAt(float distance);
    static constexpr float kAlpha = 0.35f;
    static constexpr float kClearDistance = 10.0f;

  private:
    GhostRun m_run;
    int m_frame = 0;
    std::vector<eng::MeshRenderer*> m_looks; ///< the body's meshes, under this object
};

} // namespace curbside
