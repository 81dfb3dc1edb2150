// UiSystem: pointer presses on UI buttons and drags along sliders. A press at a window pixel
// goes to the topmost shown Button whose object's Image (when it is a raycast target) or
// Label contains the point: the highest canvas sort order first, then the element drawn
// later. A slider's track (at least a finger's height, 44 px) takes a press the same way
// when it is the topmost element there: the slider is set at the pointer and follows it until
// it lets go. Buttons under a
// disabled canvas or an inactive object take no press. Layout is math, so this works
// headless too; the screen size comes from setScreenSize() (1280 x 720 by default).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace eng {

class Button;
class Slider;

class UiSystem : public System {
  public:
    /// Runs a press when the primary pointer went down this frame, and moves a held slider
    /// (frame stage a).
    void pollInput() override;
    /// Sets the screen size in pixels that presses are laid out against.
    void setScreenSize(int w, int h);

    /// The button a press at PX (window pixels, origin top left) would reach, or nullptr.
    static Button* buttonAt(Vec2 px);
    /// Presses the button at PX, if any, and returns it (also when it is not interactable,
    /// in which case it swallows the press without running anything).
    static Button* pressAt(Vec2 px);
    /// The slider whose track (taller for a finger) is the topmost element at PX, above any
    /// button there, or nullptr.
    static Slider* sliderAt(Vec2 px);
    /// Where PX lies along the track of S: 0 at its left end, 1 at its right end (unclamped).
    static float alongTrack(const Slider& s, Vec2 px);
    /// The Button on an object named OBJECTNAME that is active in the hierarchy (the active
    /// scene first, then the persistent objects), or nullptr.
    static Button* findButton(const std::string& objectName);
};

} // namespace eng
