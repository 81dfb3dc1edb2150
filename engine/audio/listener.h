// The global listener volume: 1 full, 0 silent. Process-wide; stays across scene changes.
#pragma once

namespace eng {

class Listener {
  public:
    static float volume();
    /// Sets the master volume (clamped to 0..1).
    static void setVolume(float v);
};

} // namespace eng
