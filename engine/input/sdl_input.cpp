// SDL2 input backend: mouse, touch, keyboard and game controllers into Input. Depends on
// SDL2; cannot rumble a pad that has no rumble motor (SDL reports it, we ignore it).
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/input/input.h"

namespace eng {

namespace {
constexpr float kStickDeadZone = 0.2f;

// Rescales what lies beyond the dead zone so that the value starts from 0 at its edge instead of
// jumping to 0.2: a deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The clamp is for -32768,
// which divided by 32767 falls just below -1.
float stick(Sint16 raw) {
    float v = std::max(-1.0f, raw / 32767.0f);
    float mag = std::abs(v);
    if (mag < kStickDeadZone) return 0;
    return std::copysign((mag - kStickDeadZone) / (1 - kStickDeadZone), v);
}

float trigger(Sint16 raw) {
    return std::max(0.0f, raw / 32767.0f);
}
} // namespace

SdlInput::SdlInput() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // m_initedPads is set just when this object started the subsystem, so the destructor
        // leaves alone one that was already running.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            m_initedPads = true;
        else
            std::fprintf(stderr, "[engine] input: no game controllers (%s)\n", SDL_GetError());
    }
    // Pads already connected also arrive as SDL_CONTROLLERDEVICEADDED; opening here covers
    // an owner that drops events before the first frame.
    for (int i = 0; i < SDL_NumJoysticks() && !m_pad; ++i)
        if (SDL_IsGameController(i)) openPad(i);
    Input::setRumbleHandler([this] { rumble(); });
}

SdlInput::~SdlInput() {
    // The handler captures this, so it has to go before the object does. The pad is then closed
    // before its subsystem is shut down.
    Input::setRumbleHandler({});
    closePad();
    if (m_initedPads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::setWindowSize(int w, int h) {
    // A zero or negative size is ignored and the last usable one kept, since touch positions are
    // multiplied by it.
    if (w > 0 && h > 0) {
        m_width = w;
        m_height = h;
    }
}

void SdlInput::openPad(int deviceIndex) {
    // A pad opened by the constructor is also announced by an added event; this keeps it from
    // being opened twice, and a further pad from replacing it.
    if (m_pad) return;
    m_pad = SDL_GameControllerOpen(deviceIndex);
    if (!m_pad) {
        std::fprintf(stderr, "[engine] input: cannot open game controller %d (%s)\n", deviceIndex,
                     SDL_GetError());
        return;
    }
    // Later events name the pad by its instance id, not by the device index it was opened with.
    m_padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad));
    Input::setGamepadConnected(true);
}

void SdlInput::closePad() {
    if (!m_pad) return;
    SDL_GameControllerClose(m_pad);
    m_pad = nullptr;
    m_padId = -1;
    Input::setGamepadConnected(false);
}

void SdlInput::releasePad() {
    for (const char* axis : {"Stick X", "Stick Y", "Left Trigger", "Right Trigger"})
        Input::setGamepadAxis(axis, 0);
    // The loop need not ask which buttons were held, since setKey() ignores the release of a key
    // that is not held.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)))
            Input::setKey(std::string("Gamepad ") + name, false);
}

void SdlInput::rumble() {
    if (m_pad) SDL_GameControllerRumble(m_pad, 0x8000, 0xC000, 250);
}

void SdlInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also send touches as mouse events under this id; the finger cases below handle
        // those touches, so the copies are dropped here.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Input::setPointer({float(e.button.x), float(e.button.y)}, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::setPointer({float(e.motion.x), float(e.motion.y)}, Input::pointerHeld());
        Input::addPointerMotion(float(e.motion.xrel));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // A finger becomes the pointer just when no other finger is tracked and the mouse is not
        // holding it; events of untracked fingers leave by the break below.
        if (e.type == SDL_FINGERDOWN && !m_fingerDown && !Input::pointerHeld()) {
            m_finger = e.tfinger.fingerId;
            m_fingerDown = true;
        } else if (!m_fingerDown || e.tfinger.fingerId != m_finger) {
            break;
        }
        int w = m_width, h = m_height;
        if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
        // Touch coordinates are fractions of the window: x = 0.25 in a width of 1280 is pixel 320.
        Vec2 pos{e.tfinger.x * w, e.tfinger.y * h};
        if (e.type == SDL_FINGERMOTION) {
            Input::setPointer(pos, true);
            Input::addPointerMotion(e.tfinger.dx * w);
        } else {
            bool down = e.type == SDL_FINGERDOWN;
            Input::setPointer(pos, down);
            if (!down) m_fingerDown = false;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        Input::setKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here "which" is a device index; in the removed event it is an instance id.
        openPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which != m_padId) break;
        closePad();
        // The old pad's keys and axes are cleared before another pad is opened, or a button held
        // while unplugging would stay held.
        releasePad();
        for (int i = 0; i < SDL_NumJoysticks() && !m_pad; ++i)
            if (SDL_IsGameController(i)) openPad(i);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != m_padId) break;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            Input::setGamepadAxis("Stick X", stick(e.caxis.value));
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            Input::setGamepadAxis("Stick Y", stick(e.caxis.value));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            Input::setGamepadAxis("Left Trigger", trigger(e.caxis.value));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            Input::setGamepadAxis("Right Trigger", trigger(e.caxis.value));
            break;
        default:
            break;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which != m_padId) break;
        if (const char* name =
                SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button)))
            Input::setKey(std::string("Gamepad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Input::releaseAll();
            // Without this, further motion of a finger still on the screen would press the pointer
            // again through setPointer(pos, true).
            m_fingerDown = false;
        }
        break;
    default:
        break;
    }
}

} // namespace eng
