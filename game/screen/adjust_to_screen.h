// adjustToScreen: stretches one UI object with the screen's width: its x position, and
// optionally its scale, by the aspect multiplier a UIResolutionSet worked out. It runs when
// the scene starts, and again from the authored values when the multiplier changes (a window
// resized while the scene runs).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace curbside {

class adjustToScreen : public eng::Component {
  public:
    bool ShouldScale = false; ///< stretch the scale's x
    bool scalexy = false;     ///< stretch the scale's x and y (when ShouldScale is clear)

    void bindFields(eng::FieldBinder& b) override;
    void start() override;
    void update() override;

  private:
    void stretch(float m);

    eng::Vec3 m_authoredPos{}, m_authoredScale{1, 1, 1};
    eng::Vec3 m_writtenPos{}, m_writtenScale{1, 1, 1};
    float m_applied = 0;
    bool m_started = false;
};

} // namespace curbside
