// AudioSource: plays clips (by name, from the AudioLibrary) at a volume, looped or once, and
// one-shots at a volume scale. The mixer multiplies everything by the listener volume.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    void bindFields(FieldBinder& b) override {
        b.field("clip", clip);
        b.field("volume", volume);
        b.field("pitch", pitch);
        b.field("loop", loop);
        b.field("playOnAwake", playOnAwake);
    }
    void start() override {
        if (playOnAwake) play();
    }
    void onDisable() override { stop(); }

    /// Starts CLIP from the beginning.
    void play();
    void stop();
    bool isPlaying() const;
    /// Plays CLIPNAME once over whatever plays, at VOLUMESCALE times this source's volume.
    void playOneShot(const std::string& clipName, float volumeScale = 1);
    /// The clip names started by play/playOneShot since the scene started (for tests).
    const std::vector<std::string>& history() const { return m_history; }

  private:
    std::vector<std::string> m_history;
    unsigned m_voice = 0; ///< the mixer's voice for play(); 0 when none
};

} // namespace eng
