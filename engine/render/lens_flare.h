// LensFlare: a camera-facing glow at the object's position, drawn over the scene with
// additive blending; BRIGHTNESS 0 hides it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class LensFlare : public Component {
  public:
    LensFlare() : Component(/*frameCallbacks=*/false) {}
    float brightness = 1;
    Color color{1, 0.95f, 0.8f, 1};
    float size = 1; ///< world units at brightness 1

    void bindFields(FieldBinder& b) override {
        b.field("brightness", brightness);
        b.field("color", color);
        b.field("size", size);
    }
};

} // namespace eng
