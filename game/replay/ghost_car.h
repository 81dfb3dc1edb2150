// GhostCar: a translucent copy of a car's body that drives the line of a kept win, pose by
// pose, from the frame the player's engine starts. It has no collider or body: nothing can
// touch it.
#pragma once

#include "engine/core/component.h"
#include "game/replay/ghost_file.h"

namespace eng {
class Scene;
}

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

  private:
    GhostRun m_run;
    int m_frame = 0;
};

} // namespace curbside
