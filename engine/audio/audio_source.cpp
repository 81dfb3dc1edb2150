/*
 * Connects a scene component to the mixer of the current audio system. play() and playOneShot()
 * look a name up in the library, record it and start a voice tagged with the component's id. Only
 * the voice of play() is remembered, so stop(), isPlaying() and lateUpdate() act on that one,
 * while silence() and the destructor end all voices by owner.
 */
#include "engine/audio/audio_source.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioSource);

namespace {
/// Says once per clip name that it cannot be played.
void reportOnce(const std::string& key, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    if (said.insert(key).second) std::fprintf(stderr, "[engine] audio: %s\n", message.c_str());
}
} // namespace

AudioSource::~AudioSource() {
    // A looped voice would otherwise go on with nobody left to stop it.
    if (AudioSystem* sys = AudioSystem::current()) sys->mixer().stopOwner(id());
}

const AudioClip* AudioSource::resolve(const std::string& name) const {
    std::string where = object().path();
    if (name.empty()) {
        // The newline keeps path keys apart from the clip names used as keys below.
        reportOnce("\n" + where, "the audio source on '" + where + "' has no clip");
        return nullptr;
    }
    const AudioClip* c = AudioLibrary::clip(name);
    if (!c) reportOnce(name, "unknown clip '" + name + "' (audio source on '" + where + "')");
    return c;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    // Comes before the lookup, so an unknown name still ends the clip that was playing.
    stop();
    const AudioClip* c = resolve(clip);
    if (!c) return;
    m_history.push_back(clip);
    if (AudioSystem* sys = AudioSystem::current())
        m_voice =
            sys->mixer().start(*c, {volume, pitch, loop, id(), music ? AudioBus::Music : AudioBus::Effects});
}

void AudioSource::stop() {
    if (m_voice)
        if (AudioSystem* sys = AudioSystem::current()) sys->mixer().stop(m_voice);
    m_voice = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = AudioSystem::current();
    // m_voice keeps its number after a one-shot clip runs out, so the mixer has to be asked.
    return m_voice && sys && sys->mixer().isPlaying(m_voice);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    const AudioClip* c = resolve(clipName);
    if (!c) return;
    m_history.push_back(clipName);
    // The voice number is dropped, so volume and pitch stay as they were at the start: volume 0.5
    // with scale 0.5 plays at 0.25.
    if (AudioSystem* sys = AudioSystem::current())
        sys->mixer().start(*c, {volume * volumeScale, pitch, false, id(), AudioBus::Effects});
}

void AudioSource::silence() {
    if (AudioSystem* sys = AudioSystem::current()) sys->mixer().stopOwner(id());
    m_voice = 0;
}

void AudioSource::lateUpdate() {
    if (!m_voice) return;
    if (AudioSystem* sys = AudioSystem::current()) {
        sys->mixer().setVolume(m_voice, volume);
        sys->mixer().setPitch(m_voice, pitch);
    }
}

} // namespace eng
