// SDL's functions as the game calls them, each handed on to the SDL library, which is opened
// the first time any of them is called.
//
// SDL as the distribution builds it brings some fifty libraries with it (X11, Wayland,
// PulseAudio, ALSA, D-Bus and their codecs). Mapping and relocating them costs about 7 ms at
// every start, which a headless run, a test process or a `prefs` command never needs: none of
// them opens a window, a sound device or a game pad. So the game does not link SDL; the
// first call here opens it, as the linker would have at start.
//
// A call to an SDL function that is not listed below fails to link ("undefined reference to
// SDL_..."): add it here, with the declaration from SDL's header.
#include <SDL.h>
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#ifndef CURBSIDE_SDL_LIBRARY
#define CURBSIDE_SDL_LIBRARY "libSDL2-2.0.so.0"
#endif

namespace {

void* sdlLibrary() {
    static void* const library = [] {
        void* h = dlopen(CURBSIDE_SDL_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            throw std::runtime_error(std::string("cannot load SDL (" CURBSIDE_SDL_LIBRARY "): ") +
                                     (why ? why : "unknown error") +
                                     "; scripts/deps installs it (the Debian package libsdl2-2.0-0)");
        }
        return h;
    }();
    return library;
}

/// SDL's function NAME, found in the library once.
void* sdlFunction(const char* name) {
    void* f = dlsym(sdlLibrary(), name);
    if (!f)
        throw std::runtime_error(std::string("the SDL library (" CURBSIDE_SDL_LIBRARY ") has no ") + name +
                                 " (an SDL older than the one the game was built with)");
    return f;
}

} // namespace

// Each definition matches SDL's own declaration (the compiler refuses one that does not).
#define SDL_FORWARD(ret, name, params, args)                                                                 \
    ret SDLCALL name params {                                                                                \
        static const auto real = reinterpret_cast<decltype(&name)>(sdlFunction(#name));                      \
        return real args;                                                                                    \
    }

extern "C" {

// Start-up, hints and errors
SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags))
SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_FORWARD(SDL_bool, SDL_SetHintWithPriority,
            (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority))
SDL_FORWARD(SDL_bool, SDL_ResetHint, (const char* name), (name))
SDL_FORWARD(const char*, SDL_GetError, (void), ())
SDL_FORWARD(void, SDL_Delay, (Uint32 ms), (ms))
SDL_FORWARD(Uint64, SDL_GetPerformanceCounter, (void), ())
SDL_FORWARD(Uint64, SDL_GetPerformanceFrequency, (void), ())

// The window and its GL context
SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), ())
SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags))
SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_FORWARD(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
SDL_FORWARD(const char*, SDL_GetWindowTitle, (SDL_Window * window), (window))
SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
SDL_FORWARD(void, SDL_EnableScreenSaver, (void), ())
SDL_FORWARD(void, SDL_DisableScreenSaver, (void), ())
SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SDL_FORWARD(SDL_Window*, SDL_GL_GetCurrentWindow, (void), ())
SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

// Events and keys
SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
SDL_FORWARD(void, SDL_PumpEvents, (void), ())
SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event))
SDL_FORWARD(const char*, SDL_GetKeyName, (SDL_Keycode key), (key))

// Game pads (the virtual ones are the tests')
SDL_FORWARD(int, SDL_NumJoysticks, (void), ())
SDL_FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller))
SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * gamecontroller),
            (gamecontroller))
SDL_FORWARD(const char*, SDL_GameControllerGetStringForButton, (SDL_GameControllerButton button), (button))
SDL_FORWARD(int, SDL_GameControllerRumble,
            (SDL_GameController * gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
             Uint32 duration_ms),
            (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms))
SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
SDL_FORWARD(SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index))
SDL_FORWARD(void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick))
SDL_FORWARD(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc* desc), (desc))
SDL_FORWARD(int, SDL_JoystickDetachVirtual, (int device_index), (device_index))
SDL_FORWARD(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick * joystick, int axis, Sint16 value),
            (joystick, axis, value))
SDL_FORWARD(int, SDL_JoystickSetVirtualButton, (SDL_Joystick * joystick, int button, Uint8 value),
            (joystick, button, value))

// Sound
SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), ())
SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
             int allowed_changes),
            (device, iscapture, desired, obtained, allowed_changes))
SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))

} // extern "C"
