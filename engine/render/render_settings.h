// RenderSettings: fog and sky of the scene (one per scene; the first found is used).
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class RenderSettings : public Component {
  public:
    RenderSettings() : Component(/*frameCallbacks=*/false) {}
    bool fog = true;
    Color fogColor{0.7f, 0.78f, 0.88f, 1};
    float fogStart = 60, fogEnd = 260;
    Color skyTop{0.35f, 0.55f, 0.85f, 1};
    Color skyHorizon{0.75f, 0.83f, 0.92f, 1};

    void bindFields(FieldBinder& b) override {
        b.field("fog", fog);
        b.field("fogColor", fogColor);
        b.field("fogStart", fogStart);
        b.field("fogEnd", fogEnd);
        b.field("skyTop", skyTop);
        b.field("skyHorizon", skyHorizon);
    }
};

} // namespace eng
