// The global listener volume: 1 full, 0 silent, the master over everything; under it each
// bus (music, effects) has its own volume. Process-wide; stays across scene changes.
#pragma once

namespace eng {

/// Where a voice is mixed: the music bus or the effects bus.
enum class AudioBus : unsigned char { Effects, Music };

class Listener {
  public:
    static float volume();
    /// Sets the master volume (clamped to 0..1).
    static void setVolume(float v);
    /// The volume of BUS, 0..1 (1 until set).
    static float busVolume(AudioBus bus);
    /// Sets the volume of BUS (clamped to 0..1); the master volume still applies on top.
    static void setBusVolume(AudioBus bus, float v);
};

} // namespace eng
