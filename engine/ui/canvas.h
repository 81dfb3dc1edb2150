// Canvas: the root of a screen of UI. Disabling the component hides every UI element below it
// and stops its buttons. UI space is the reference resolution 1280 x 720 with the origin at
// the canvas centre, x to the right and y up; it is scaled to fit the window's height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object_state.h"

namespace eng {

class Canvas : public Component {
  public:
    Canvas() : Component(/*frameCallbacks=*/false) {}
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    int sortOrder = 0; ///< canvases draw in increasing order; higher wins button presses

    void bindFields(FieldBinder& b) override { b.field("sortOrder", sortOrder); }
    void inspect(ObjectState& s) const override { s.canvasEnabled = enabled(); }
};

} // namespace eng
