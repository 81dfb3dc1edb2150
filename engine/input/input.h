// Input: the primary pointer, the keyboard, a gamepad and a scripted source, read by
// components during a frame. Device backends and play scripts feed it before the frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

class Input {
  public:
    /// The primary pointer went down this frame.
    static bool pointerDown();
    /// The primary pointer went up this frame.
    static bool pointerUp();
    /// The primary pointer is held.
    static bool pointerHeld();
    /// Pointer position in window pixels, origin top left.
    static Vec2 pointerPosition();
    /// A named axis: "Mouse X" (horizontal pointer motion this frame, in pixels / 10),
    /// "Horizontal" and "Vertical" (keys or gamepad, -1..1).
    static float axis(std::string_view name);
    /// A key by SDL key name ("Up", "A", "Space") is held / went down this frame.
    static bool keyHeld(std::string_view key);
    static bool keyDown(std::string_view key);

    /// A short vibration: a rumble on a gamepad that has one; listeners (the screen shake)
    /// hear of it too.
    static void vibrate();
    /// True while a gamepad is open (it rumbles on vibrate()).
    static bool gamepadConnected();
    /// Vibrations since the runtime started (for tests and the screen shake).
    static int vibrationCount();

    // ---- feeding (backends and scripts; between frames) ----
    static void beginFrame();
    static void setPointer(Vec2 pos, bool held);
    static void addPointerMotion(float dx);
    static void setKey(std::string_view key, bool held);
    static void setAxisOverride(std::string_view name, float value, bool active);
    static void reset();
};

} // namespace eng
