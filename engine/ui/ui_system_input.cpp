// The UI system's link to the pointer: kept apart so that layout and presses can be used
// (and tested) without the input backend.
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UiSystem::pollInput() {
    if (Input::pointerDown()) pressAt(Input::pointerPosition());
}

} // namespace eng
