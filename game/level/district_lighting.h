// DistrictLighting: the colour of daylight (or evening light) of one city district. When its
// district becomes active it gives the scene light its colour and ambient; the intensity stays
// with the parking controller, which uses it to show the state of the spot. An evening district
// also has the cars drive with their headlights on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Light;
}

namespace curbside {

class DistrictLighting : public eng::Component {
  public:
    eng::Light* light = nullptr;
    eng::Color color{1, 0.96f, 0.88f, 1};
    eng::Color ambient{0.42f, 0.45f, 0.52f, 1};
    bool headlights = false; ///< dark enough here that cars light the road ahead

    /// The district whose light is on now; nullptr when none is active.
    static const DistrictLighting* current() { return s_current; }
    /// Whether cars drive with their headlights on in the active district.
    static bool headlightsOn() { return s_current && s_current->headlights; }

    void bindFields(eng::FieldBinder& b) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    static inline const DistrictLighting* s_current = nullptr;
};

} // namespace curbside
