// ReplayBar: the timeline under a replay: a track with the play head, the hits (red) and the
// park (green) marked, and the buttons to pause, play at half or double speed, switch between
// the orbiting camera and the chase view, and leave for the result screen. Shown only while a
// replay's drive plays. A speed changes how many whole frames run per drawn frame, never a
// frame's length, so the attempt ends the same at any speed.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Canvas;
class Label;
} // namespace eng

namespace curbside {

class ReplayBar : public eng::Component {
  public:
    eng::Canvas* ReplayBarCanvas = nullptr;
    eng::SceneObject* ReplayHead = nullptr;
    eng::SceneObject* ReplayPark = nullptr;
    eng::SceneObject* ReplayHit[4] = {}; ///< [1] .. [3]
    eng::Label* ReplayInfo = nullptr;
    float trackWidth = 900; ///< UI units from the first frame to the last

    void bindFields(eng::FieldBinder& b) override;
    void bindOperations(eng::OperationTable& ops) override;
    void update() override;
    void onDestroy() override;

    void ReplayPause();
    void ReplaySlow();
    void ReplayFast();
    void ReplayView();
    void ReplayLeave();

    /// The speed the replay plays at (0 while paused).
    float speed() const { return m_paused ? 0.0f : m_speed; }

  private:
    float xOf(int frame) const;
    void applySpeed();
    int m_length = 1;
    float m_speed = 1;
    bool m_paused = false;
    bool m_orbit = false;
    bool m_laidOut = false;
};

} // namespace curbside
