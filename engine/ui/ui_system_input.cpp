// The UI system's link to the pointer: kept apart so that layout and presses can be used
// (and tested) without the input backend.
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UiSystem::pollInput() {
    Vec2 px = Input::pointerPosition();
    if (Input::pointerDown()) {
        Slider* s = sliderAt(px);
        Slider::setDragged(s);
        if (s)
            s->dragTo(alongTrack(*s, px)); // a tap on the track sets the level too
        else
            pressAt(px);
    }
    Slider* s = Slider::dragged();
    if (!s) return;
    if (!Input::pointerHeld() || !s->isActiveAndEnabled()) {
        Slider::setDragged(nullptr);
        return;
    }
    s->dragTo(alongTrack(*s, px));
}

} // namespace eng
