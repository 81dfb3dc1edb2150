// SDL2 audio backend: device opening with the dummy-driver fallback, and the callback that
// pulls the mix. Depends on SDL2; cannot choose an output device (the system default is used).
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"

namespace eng {

namespace {
AudioSystem* g_current = nullptr;
std::atomic<bool> g_silentNotice{false};

/// A sound card, or a PulseAudio/PipeWire server of this user, is there to open.
bool soundHardwareOrServer() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/snd", ec) && !fs::is_empty("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* sock : {"/pulse/native", "/pipewire-0"})
            if (fs::exists(std::string(run) + sock, ec)) return true;
    return false;
}

void sayRunningSilent(const std::string& why, bool dummy) {
    if (g_silentNotice.exchange(true)) return;
    std::fprintf(stderr, "[engine] no sound device (%s): running silent%s\n", why.c_str(),
                 dummy ? " on the dummy audio driver" : "");
}

bool underPersistentRoot(SceneObject& o) {
    SceneObject* root = &o;
    while (root->parent())
        root = root->parent();
    return root->persistent();
}
} // namespace

AudioSystem::AudioSystem(bool headless) : m_previous(g_current), m_heardBefore(AudioLibrary::heard()) {
    g_current = this;
    if (!headless) openDevice();
    // With a sound output there is someone to hear the sounds: make them while the splash
    // shows. Without one (no device, or the dummy driver, which plays into nothing) only the
    // clips' lengths matter: voices still end and loop by them.
    if (audible())
        AudioLibrary::prepareInBackground();
    else
        AudioLibrary::setHeard(false);
}

AudioSystem::~AudioSystem() {
    AudioLibrary::stopPreparing();
    AudioLibrary::setHeard(m_heardBefore);
    if (m_device) SDL_CloseAudioDevice(m_device); // waits for a running callback
    if (m_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (g_current == this) g_current = m_previous;
}

AudioSystem* AudioSystem::current() {
    return g_current;
}

bool AudioSystem::silentNoticeGiven() {
    return g_silentNotice.load();
}

void AudioSystem::openDevice() {
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioSystem::deviceCallback;
    want.userdata = this;

    auto tryOpen = [&]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        m_sdlAudioInit = true;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the hardware wants.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlAudioInit = false;
        return false;
    };

    // With no sound card and no sound server ALSA only prints errors of its own: go straight
    // to the dummy driver unless the player chose a driver.
    bool nothingToOpen = !std::getenv("SDL_AUDIODRIVER") && !soundHardwareOrServer();
    if (nothingToOpen) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (nothingToOpen) {
        bool opened = tryOpen();
        m_dummy = true;
        sayRunningSilent("no sound card or sound server", opened);
    } else if (!tryOpen()) {
        std::string why = SDL_GetError();
        if (why.empty()) why = "no audio driver";
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool opened = tryOpen();
        const char* driver = opened ? SDL_GetCurrentAudioDriver() : nullptr;
        m_dummy = opened && driver && std::string(driver) == "dummy";
        if (!opened || m_dummy) sayRunningSilent(why, m_dummy);
    } else {
        const char* driver = SDL_GetCurrentAudioDriver();
        m_dummy = driver && std::string(driver) == "dummy";
        if (m_dummy) sayRunningSilent("the dummy driver was chosen", true);
    }
    if (m_device) SDL_PauseAudioDevice(m_device, 0);
}

void AudioSystem::deviceCallback(void* self, std::uint8_t* stream, int len) {
    static_cast<AudioSystem*>(self)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

void AudioSystem::draw() {
    if (m_device || !m_advanceWithFrames || !Runtime::exists()) return;
    m_pendingFrames += double(Runtime::get().time().unscaledDeltaTime) * Mixer::kSampleRate;
    int frames = int(m_pendingFrames);
    if (frames <= 0) return;
    m_pendingFrames -= frames;
    m_mixer.advance(frames); // nobody listens: move the voices on without mixing them
}

void AudioSystem::sceneUnloading(Scene& s) {
    // Roots marked to outlive the active scene keep their sound; the persistent scene itself
    // unloading ends everything.
    bool keepPersistent = Runtime::exists() && &s != &Runtime::get().persistentScene();
    // A level holds thousands of components and a few voices: only the owners of those
    // voices need a look.
    std::vector<unsigned long long> owners = m_mixer.owners();
    if (owners.empty()) return;
    for (Component* c : s.allComponents())
        if (std::find(owners.begin(), owners.end(), c->id()) != owners.end())
            if (auto* src = dynamic_cast<AudioSource*>(c))
                if (!(keepPersistent && underPersistentRoot(src->object()))) m_mixer.stopOwner(src->id());
}

} // namespace eng
