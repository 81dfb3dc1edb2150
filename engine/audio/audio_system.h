// AudioSystem: the engine's sound output. Owns the Mixer and, unless headless, an SDL2 audio
// device (float32, 44.1 kHz, stereo) whose callback pulls the mix. Depends on SDL2 audio.
// Without a sound card it falls back to SDL's dummy driver, or to no device at all, and says
// so once on standard error; it then still advances voices with the frames so one-shots end.
// It cannot play positional (3D) sound: every voice is mono, centred.
#pragma once

#include <cstdint>

#include "engine/audio/mixer.h"
#include "engine/core/system.h"

namespace eng {

class AudioSystem : public System {
  public:
    /// HEADLESS opens no device: nothing is heard, mix() gives the samples on demand.
    explicit AudioSystem(bool headless = false);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The most recently constructed audio system that still lives, or nullptr.
    static AudioSystem* current();
    /// True once this process has printed the "running silent" notice.
    static bool silentNoticeGiven();

    /// True when an SDL device pulls the mix (real or dummy driver).
    bool hasDevice() const { return m_device != 0; }
    /// True when the device is a real sound output (not the dummy driver).
    bool audible() const { return m_device != 0 && !m_dummy; }
    Mixer& mixer() { return m_mixer; }

    /// Mixes FRAMES stereo frames into STEREOOUT (2 * FRAMES floats) and advances the voices.
    /// For tests and offline rendering; the device callback uses the same path.
    void mix(float* stereoOut, int frames) { m_mixer.mix(stereoOut, frames); }
    /// Without a device, draw() advances the voices by the frame's real time (default on).
    /// Tests that pull mix() themselves while stepping a runtime turn this off.
    void setAdvanceWithFrames(bool on) { m_advanceWithFrames = on; }

    /// Advances the voices by the frame's unscaled time when no device pulls the mix.
    void draw() override;
    /// Stops the voices of the scene's audio sources (those that do not outlive the scene).
    void sceneUnloading(Scene& s) override;

  private:
    void openDevice();
    static void deviceCallback(void* self, std::uint8_t* stream, int len);

    Mixer m_mixer;
    std::uint32_t m_device = 0;
    bool m_dummy = false;
    bool m_sdlAudioInit = false;
    bool m_advanceWithFrames = true;
    double m_pendingFrames = 0; ///< fraction of an output frame carried between draws
    AudioSystem* m_previous = nullptr;
    bool m_heardBefore = true; ///< AudioLibrary::heard() before this system, given back at its end
};

} // namespace eng
