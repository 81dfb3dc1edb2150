// FPSDisplayScript: counts the frames of each one-second window of scene time and shows the
// count of the last completed window as a small label near the top of the screen. The label
// is off by default; F3 switches it (the counting runs either way).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace curbside {

class FPSDisplayScript : public eng::Component {
  public:
    float timeA = 0;
    int fps = 0;
    int lastFPS = 0;
    /// The label's look: colour and size in GUI pixels.
    eng::Color textColor{1, 1, 0.3f, 1};
    float textSize = 22;
    /// The desktop switch (F3).
    bool shown = false;

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;
    void onGui() override;
    /// Dumps show the last window's count as the object's text.
    void inspect(eng::ObjectState& s) const override;
};

} // namespace curbside
