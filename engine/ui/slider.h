// Slider: a level from 0 to 1 shown as a fill growing from the left of a track, stepped by
// buttons that run its "Down" and "Up" operations (a press on the minus or plus beside it),
// or set by pressing on the track and dragging along it (the UI system follows the pointer).
// FILL is the object whose Image (of width TRACKWIDTH at full level) shows the level; it is
// scaled along x and kept flush with the track's left end.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class Slider : public Component {
  public:
    Slider() : Component(/*frameCallbacks=*/false) {}
    float value = 1;      ///< 0..1
    float step = 0.1f;    ///< what one press moves
    float trackWidth = 1; ///< the fill's width at level 1, in its canvas's units
    SceneObject* fill = nullptr;
    /// Called with the new level after a press or a drag changed it.
    std::function<void(float)> onChange;

    void bindFields(FieldBinder& b) override {
        b.field("value", value);
        b.field("step", step);
        b.field("trackWidth", trackWidth);
        b.field("fill", fill);
    }
    void bindOperations(OperationTable& ops) override;
    void awake() override { setValue(value); }
    void onDestroy() override;

    /// Shows level V (clamped to 0..1) without calling onChange.
    void setValue(float v);
    /// One step down or up; calls onChange when the level moved.
    void Down();
    void Up();
    /// The level at fraction F of the track (0 its left end, 1 its right end), in hundredths;
    /// calls onChange when the level moved.
    void dragTo(float f);

    /// The slider the pointer holds (it went down on the track and has not let go), or nullptr.
    static Slider* dragged() { return s_dragged; }
    static void setDragged(Slider* s) { s_dragged = s; }

  private:
    static inline Slider* s_dragged = nullptr;
};

} // namespace eng
