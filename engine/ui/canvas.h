// Canvas: the root of a screen of UI. Disabling the component hides every UI element below it
// and stops its buttons. UI space is the reference resolution 1280 x 720 with the origin at
// the canvas centre, x to the right and y up; it is scaled to fit the window's height.
// A root canvas given a WORLDCAMERA (an object with an orthographic Camera) is a world
// canvas: its elements stand at their world (x, y) as that camera sees them, sized in world
// units, so world-space tweens move them across the screen. That camera draws nothing of the
// 3D scene unless it has the highest depth.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

class Canvas : public Component {
  public:
    Canvas() : Component(/*frameCallbacks=*/false) {}
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    int sortOrder = 0;                  ///< canvases draw in increasing order; higher wins button presses
    SceneObject* worldCamera = nullptr; ///< set: a world canvas seen by this object's camera

    void bindFields(FieldBinder& b) override {
        b.field("sortOrder", sortOrder);
        b.field("worldCamera", worldCamera);
    }
    void inspect(ObjectState& s) const override { s.canvasEnabled = enabled(); }
};

} // namespace eng
