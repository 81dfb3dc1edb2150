// Input: the primary pointer, the keyboard, a gamepad and a scripted source, read by
// components during a frame. Device backends (SdlInput) and play scripts feed it between
// frames through the same setters, so a script and a player look alike to the game.
//
// Frame boundaries: Input::beginFrame() is called once between two frames, before the devices
// are pumped and before a script feeds the next frame (the game session calls it right after
// each step). "Went down / up this frame" means "since the last beginFrame()"; "held" is a
// level that lasts across frames until released. A second beginFrame() with no runtime frame
// stepped since the first does nothing, so a window owner calling it too does no harm.
//
// Axes:
//   "Mouse X"     horizontal pointer motion since beginFrame(), in pixels / 10 (positive right)
//   "Horizontal"  Right/D +1, Left/A -1, gamepad left stick and d-pad; -1..1
//   "Vertical"    Up/W +1, Down/S -1, gamepad left stick (up positive), d-pad, and the
//                 triggers (right trigger forward, left trigger back); -1..1
//   "Pad Horizontal" / "Pad Vertical"  the same from the gamepad alone (no keys), for readers
//                 that shape the keys themselves; an override of "Horizontal" / "Vertical"
//                 applies to these too
//   "Throttle" / "Brake"  the gamepad's right / left trigger, 0..1
// Gamepad buttons read as keys named "Gamepad " + SDL's button name ("Gamepad a",
// "Gamepad start", "Gamepad dpup"). Key names compare without regard to case.
#pragma once

#include <functional>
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
    /// A named axis (see the header comment); an override set by setAxisOverride wins.
    /// An unknown name reads 0 and is reported once on standard error.
    static float axis(std::string_view name);
    /// A key by SDL key name ("Up", "A", "Space") is held / went down this frame.
    static bool keyHeld(std::string_view key);
    static bool keyDown(std::string_view key);
    /// The key went up this frame.
    static bool keyUp(std::string_view key);

    /// A short vibration: a rumble on a gamepad that has one (through the rumble handler);
    /// the screen shake watches vibrationCount().
    static void vibrate();
    /// True while a gamepad is open (it rumbles on vibrate(); the screen stays still).
    static bool gamepadConnected();
    /// Set by the backend when a pad opens or closes.
    static void setGamepadConnected(bool on);
    /// Vibrations since the last reset().
    static int vibrationCount();
    /// The backend's rumble (SdlInput installs one); an empty function removes it.
    static void setRumbleHandler(std::function<void()> rumble);

    // ---- feeding (backends and scripts; between frames) ----
    /// Starts a new frame: clears "this frame" edges and pointer motion (see the header comment).
    static void beginFrame();
    /// Moves the primary pointer to POS (window pixels) and sets whether it is held; a change
    /// of HELD makes pointerDown() or pointerUp() true for this frame. Moves no "Mouse X".
    static void setPointer(Vec2 pos, bool held);
    /// Adds DX pixels of horizontal pointer motion to this frame (the pointer does not move).
    static void addPointerMotion(float dx);
    /// Presses or releases KEY (an SDL key name); a change makes keyDown()/keyUp() true.
    static void setKey(std::string_view key, bool held);
    /// While ACTIVE, axis NAME reads VALUE whatever the devices say.
    static void setAxisOverride(std::string_view name, float value, bool active);
    /// A gamepad's analog value: "Stick X", "Stick Y" (-1..1, down positive as SDL gives it),
    /// "Left Trigger", "Right Trigger" (0..1). Dead zones are the backend's business.
    static void setGamepadAxis(std::string_view name, float value);
    /// Releases every held key and the pointer (focus lost, gamepad removed).
    static void releaseAll();
    /// Forgets everything: held keys, pointer, overrides, gamepad axes, vibration count.
    static void reset();
};

} // namespace eng
