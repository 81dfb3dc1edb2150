// SdlInput: turns SDL events into Input state. Depends on SDL2 (events, game controllers).
// The window owner calls handleEvent() for every event it pumps. Mouse (left button) and the
// first finger down are the primary pointer; keys are SDL key names; one game controller at a
// time is used (the first plugged in; another takes over when it is removed). It cannot tell
// several players apart and ignores every finger after the first.
#pragma once

#include <cstdint>

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class SdlInput {
  public:
    /// Initialises SDL's game-controller subsystem (if not yet) and opens a connected pad.
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Feeds one SDL event to Input (between frames, after Input::beginFrame()).
    void handleEvent(const SDL_Event& e);
    /// The window size in pixels, used for touch positions when the event names no window.
    void setWindowSize(int w, int h);
    /// True while a game controller is open.
    bool hasGamepad() const { return m_pad != nullptr; }

  private:
    void openPad(int deviceIndex);
    void closePad();
    /// Releases the pad's buttons and centres its axes.
    void releasePad();
    void rumble();

    _SDL_GameController* m_pad = nullptr;
    std::int32_t m_padId = -1;  ///< joystick instance id of m_pad
    std::int64_t m_finger = -1; ///< the finger that is the primary pointer; -1 none
    bool m_fingerDown = false;
    int m_width = 1280, m_height = 720;
    bool m_initedPads = false;
};

} // namespace eng
