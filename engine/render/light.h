// Light: the scene's directional light (it shines along the object's forward axis) with an
// intensity, plus the ambient light of the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class Light : public Component {
  public:
    Light() : Component(/*frameCallbacks=*/false) {}
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    bool shadows = true;

    void bindFields(FieldBinder& b) override {
        b.field("color", color);
        b.field("intensity", intensity);
        b.field("ambient", ambient);
        b.field("shadows", shadows);
    }
};

} // namespace eng
