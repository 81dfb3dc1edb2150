// LevelMessages: keeps the level's on-screen messages from piling up. One message shows at a
// time, the most pressing first: the ending, parked, counting in, the wrong-way hint, the hit
// warning, the ten-seconds warning, the start hint. A message that gives way keeps running
// under the hood (its tweens and timers are the parking controller's and the crash sensor's)
// and is only made invisible, so it comes back if it is still up when the other has gone.
// It also writes the wrong-way hint, and hides the HUD while a full-screen page is up.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Canvas;
class Label;
} // namespace eng

namespace curbside {

class LevelMessages : public eng::Component {
  public:
    static constexpr const char* kWrongWayText = "Turn around: park facing the arrow";

    eng::Label* MessageLabel = nullptr;       ///< the wrong-way hint's text
    eng::SceneObject* MessagePanel = nullptr; ///< its backing
    eng::Canvas* HUD = nullptr;
    eng::Canvas* Hints = nullptr;

    /// What is shown, most pressing first.
    enum class Shown { None, Ending, Parked, CountingIn, WrongWay, Hit, TenSeconds, StartHint };
    Shown shown() const { return m_shown; }

    void bindFields(eng::FieldBinder& b) override;
    void lateUpdate() override;

  private:
    Shown m_shown = Shown::None;
};

} // namespace curbside
