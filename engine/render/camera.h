// Camera: perspective or orthographic view from the object's world pose, looking along its
// forward (+z) axis with +y up (x to the right of the view). The enabled camera with the
// highest depth draws the 3D scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class Camera : public Component {
  public:
    Camera() : Component(/*frameCallbacks=*/false) {}
    float fieldOfView = 60;   ///< vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5; ///< half the view height in world units
    float aspect = 0;         ///< width / height; 0 follows the window
    float nearClip = 0.3f, farClip = 1000;
    float depth = 0;
    Color clearColor{0.55f, 0.7f, 0.9f, 1};

    void bindFields(FieldBinder& b) override {
        b.field("fieldOfView", fieldOfView);
        b.field("orthographic", orthographic);
        b.field("orthographicSize", orthographicSize);
        b.field("aspect", aspect);
        b.field("near", nearClip);
        b.field("far", farClip);
        b.field("depth", depth);
        b.field("clearColor", clearColor);
    }
};

} // namespace eng
