/*
 * Keeps the music and effects levels in step between the preference store and the engine's audio
 * buses. A setter clamps its argument once and gives the same value to both, so the saved level
 * and the audible one agree. At start-up the stored levels are read back through the same clamp
 * and put on the buses, so a damaged entry cannot push a bus outside 0..1.
 */
#include "game/startup/sound_mix.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/listener.h"
#include "engine/prefs/preference_store.h"
#include "game/startup/game_services.h"

namespace curbside {

namespace {
float clampVolume(float v) {
    // NaN needs its own test, because std::clamp only compares and would hand NaN back unchanged.
    // It becomes 1, while 1.7 becomes 1 and -0.2 becomes 0.
    return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

float savedVolume(const char* key) {
    // A key of another kind (or none) counts as missing: full volume.
    auto e = prefs().entry(key);
    if (!e || e->kind != eng::PreferenceStore::Kind::Float) return 1.0f;
    return clampVolume(e->floatValue);
}
} // namespace

float savedMusicVolume() {
    return savedVolume(kMusicVolumeKey);
}
float savedEffectsVolume() {
    return savedVolume(kEffectsVolumeKey);
}

void setMusicVolume(float v) {
    v = clampVolume(v);
    prefs().setFloat(kMusicVolumeKey, v);
    eng::Listener::setBusVolume(eng::AudioBus::Music, v);
}

void setEffectsVolume(float v) {
    v = clampVolume(v);
    prefs().setFloat(kEffectsVolumeKey, v);
    eng::Listener::setBusVolume(eng::AudioBus::Effects, v);
}

void applySoundMix() {
    eng::Listener::setBusVolume(eng::AudioBus::Music, savedMusicVolume());
    eng::Listener::setBusVolume(eng::AudioBus::Effects, savedEffectsVolume());
}

} // namespace curbside
