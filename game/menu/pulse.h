// Pulse: makes its object breathe (a gentle scale pulse) to draw the eye, as the tap page's
// "TAP TO PLAY" does. It steps aside while a scale tween runs on the object (a press
// animation), and picks the pulse up again from the object's scale afterwards.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace curbside {

class Pulse : public eng::Component {
  public:
    float amount = 0.06f; ///< fraction of the rest scale at the peak
    float period = 1.2f;  ///< seconds per breath (unscaled time)

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;

  private:
    eng::Vec3 m_rest{1, 1, 1};
    double m_phase = 0;
    bool m_wasTweened = false;
};

} // namespace curbside
