// The SDL entry points the game calls, loading the SDL library the first time one is called.
// The game is not linked against SDL: a headless run (no window, no sound device, no game
// pads) never calls into it, and so never maps SDL and the fifty libraries SDL pulls in
// (display and sound servers, codecs), which took most of such a run's start-up.
//
// A new SDL call elsewhere in the game fails to link ("undefined reference to SDL_..."): add
// it to the list below, with the signature the SDL header gives it (the header's declaration
// checks the one written here).
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

void* sdlLibrary() {
    static void* const library = [] {
        void* handle = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr,
                         "[engine] a window, sound or game pads need %s, which cannot be loaded: %s\n",
                         kSdlLibrary, dlerror());
            std::exit(1);
        }
        return handle;
    }();
    return library;
}

template <class F> F sdlEntry(const char* name) {
    void* entry = dlsym(sdlLibrary(), name);
    if (!entry) {
        std::fprintf(stderr, "[engine] %s has no %s: the game needs a newer SDL 2\n", kSdlLibrary, name);
        std::exit(1);
    }
    return reinterpret_cast<F>(entry);
}

} // namespace

// RET NAME PARAMS forwards to SDL's own NAME with ARGS, looked up on the first call.
#define SDL_ON_DEMAND(ret, name, params, args)                                                               \
    extern "C" ret SDLCALL name params {                                                                     \
        static const auto real = sdlEntry<ret(SDLCALL*) params>(#name);                                      \
        return real args;                                                                                    \
    }

SDL_ON_DEMAND(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_ON_DEMAND(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
              (title, x, y, w, h, flags))
SDL_ON_DEMAND(void, SDL_Delay, (Uint32 ms), (ms))
SDL_ON_DEMAND(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_ON_DEMAND(void, SDL_DisableScreenSaver, (void), ())
SDL_ON_DEMAND(void, SDL_EnableScreenSaver, (void), ())
SDL_ON_DEMAND(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SDL_ON_DEMAND(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_ON_DEMAND(SDL_Window*, SDL_GL_GetCurrentWindow, (void), ())
SDL_ON_DEMAND(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_ON_DEMAND(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SDL_ON_DEMAND(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_ON_DEMAND(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SDL_ON_DEMAND(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
SDL_ON_DEMAND(void, SDL_GameControllerClose, (SDL_GameController * pad), (pad))
SDL_ON_DEMAND(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * pad), (pad))
SDL_ON_DEMAND(const char*, SDL_GameControllerGetStringForButton, (SDL_GameControllerButton button), (button))
SDL_ON_DEMAND(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SDL_ON_DEMAND(int, SDL_GameControllerRumble, (SDL_GameController * pad, Uint16 low, Uint16 high, Uint32 ms),
              (pad, low, high, ms))
SDL_ON_DEMAND(const char*, SDL_GetCurrentAudioDriver, (void), ())
SDL_ON_DEMAND(const char*, SDL_GetCurrentVideoDriver, (void), ())
SDL_ON_DEMAND(const char*, SDL_GetError, (void), ())
SDL_ON_DEMAND(const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
SDL_ON_DEMAND(Uint64, SDL_GetPerformanceCounter, (void), ())
SDL_ON_DEMAND(Uint64, SDL_GetPerformanceFrequency, (void), ())
SDL_ON_DEMAND(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
SDL_ON_DEMAND(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
SDL_ON_DEMAND(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_ON_DEMAND(const char*, SDL_GetWindowTitle, (SDL_Window * window), (window))
SDL_ON_DEMAND(int, SDL_InitSubSystem, (Uint32 flags), (flags))
SDL_ON_DEMAND(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SDL_ON_DEMAND(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc* desc), (desc))
SDL_ON_DEMAND(void, SDL_JoystickClose, (SDL_Joystick * joystick), (joystick))
SDL_ON_DEMAND(int, SDL_JoystickDetachVirtual, (int device_index), (device_index))
SDL_ON_DEMAND(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
SDL_ON_DEMAND(SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index))
SDL_ON_DEMAND(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick * joystick, int axis, Sint16 value),
              (joystick, axis, value))
SDL_ON_DEMAND(int, SDL_JoystickSetVirtualButton, (SDL_Joystick * joystick, int button, Uint8 value),
              (joystick, button, value))
SDL_ON_DEMAND(int, SDL_NumJoysticks, (void), ())
SDL_ON_DEMAND(SDL_AudioDeviceID, SDL_OpenAudioDevice,
              (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
               int allowed_changes),
              (device, iscapture, desired, obtained, allowed_changes))
SDL_ON_DEMAND(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_ON_DEMAND(int, SDL_PollEvent, (SDL_Event * event), (event))
SDL_ON_DEMAND(void, SDL_PumpEvents, (void), ())
SDL_ON_DEMAND(int, SDL_PushEvent, (SDL_Event * event), (event))
SDL_ON_DEMAND(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_ON_DEMAND(SDL_bool, SDL_ResetHint, (const char* name), (name))
SDL_ON_DEMAND(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SDL_ON_DEMAND(SDL_bool, SDL_SetHintWithPriority,
              (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority))
SDL_ON_DEMAND(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
SDL_ON_DEMAND(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
SDL_ON_DEMAND(Uint32, SDL_WasInit, (Uint32 flags), (flags))
