// The sound mixer's saved levels: music and effects volumes (0..1) under the sound on/off
// master switch, kept in the saved game and applied to the engine's audio buses.
#pragma once

namespace curbside {

inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";

/// The saved music volume (1 when missing; a damaged value is clamped to 0..1).
float savedMusicVolume();
/// The saved effects volume (1 when missing; a damaged value is clamped to 0..1).
float savedEffectsVolume();
/// Saves V (clamped) as the music volume and applies it to the music bus.
void setMusicVolume(float v);
/// Saves V (clamped) as the effects volume and applies it to the effects bus.
void setEffectsVolume(float v);
/// Applies the saved volumes to the audio buses (at start-up).
void applySoundMix();

} // namespace curbside
