// AudioSource: plays clips (by name, from the AudioLibrary) at a volume, looped or once, and
// one-shots at a volume scale. The mixer multiplies everything by the listener volume.
// A source that is disabled, whose object goes inactive, or whose scene unloads falls silent
// (its one-shots too). A source marked music plays its clip on the music bus; one-shots are
// always effects. With no AudioSystem alive nothing is heard, but history() still records.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace eng {

struct AudioClip;

class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false; ///< play() goes to the music bus (else the effects bus)

    ~AudioSource() override;

    void bindFields(FieldBinder& b) override {
        b.field("clip", clip);
        b.field("volume", volume);
        b.field("pitch", pitch);
        b.field("loop", loop);
        b.field("playOnAwake", playOnAwake);
        b.field("music", music);
    }
    void start() override {
        if (playOnAwake) play();
    }
    /// Hands changes of volume and pitch made during the frame to the playing clip.
    void lateUpdate() override;
    void onDisable() override { silence(); }

    /// Starts CLIP from the beginning (stopping it first if it plays). Does nothing on a source
    /// that is not active and enabled; an unknown clip name is reported once on standard error.
    void play();
    /// Stops what play() started; one-shots play on.
    void stop();
    /// True while what play() started still plays (a looped clip until stop()).
    bool isPlaying() const;
    /// Plays CLIPNAME once over whatever plays, at VOLUMESCALE times this source's volume.
    void playOneShot(const std::string& clipName, float volumeScale = 1);
    /// Stops everything this source plays, one-shots included.
    void silence();
    /// The clip names started by play/playOneShot since the scene started (for tests).
    const std::vector<std::string>& history() const { return m_history; }

  private:
    /// The library clip NAME, or nullptr (reported).
    const AudioClip* resolve(const std::string& name) const;

    std::vector<std::string> m_history;
    unsigned m_voice = 0; ///< the mixer's voice for play(); 0 when none
};

} // namespace eng
