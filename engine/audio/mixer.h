// Mixer: the voices that play and the offline mix of them into float stereo at 44.1 kHz.
// Pure code (no device); the audio device thread and tests both call mix(). Thread-safe.
#pragma once

#include <mutex>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/listener.h"

namespace eng {

/// How a voice starts: volume 0..1 (may exceed 1), pitch as a speed factor (2 = an octave up,
/// twice as fast), looped or once, the id of the component that owns it (0 for none) and the
/// bus it plays on.
struct VoiceDef {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    unsigned long long owner = 0;
    AudioBus bus = AudioBus::Effects;
};

class Mixer {
  public:
    static constexpr int kSampleRate = 44100;
    /// Voices beyond this many push out the oldest one (one-shots before loops).
    static constexpr int kMaxVoices = 64;

    /// Starts CLIP (which must outlive the voice; library clips always do); returns a voice id
    /// that is never reused in the process, or 0 for an empty clip.
    unsigned start(const AudioClip& clip, const VoiceDef& def);
    /// Stops voice ID (no effect when it has already ended).
    void stop(unsigned id);
    /// Stops every voice started for OWNER.
    void stopOwner(unsigned long long owner);
    /// Stops every voice.
    void stopAll();
    /// True while voice ID plays (a one-shot ends at the end of its clip).
    bool isPlaying(unsigned id) const;
    /// Changes the volume / pitch of a playing voice.
    void setVolume(unsigned id, float volume);
    void setPitch(unsigned id, float pitch);
    /// Number of voices playing.
    int voiceCount() const;
    /// Voices playing for OWNER.
    int voiceCount(unsigned long long owner) const;
    /// The owners of the voices playing (each once, 0 included when a voice has none).
    std::vector<unsigned long long> owners() const;

    /// Mixes FRAMES stereo frames (2 * FRAMES floats, interleaved left/right) into STEREOOUT,
    /// overwriting it, and advances every voice. Each voice is scaled by its bus's volume and
    /// the listener volume scales the sum, which is
    /// then limited to -1..1. Any thread.
    void mix(float* stereoOut, int frames);
    /// Advances every voice by FRAMES output frames as mix() would, without making a sound
    /// (no device to hear it): one-shots that reach their end stop, loops wrap.
    void advance(int frames);

  private:
    struct Voice {
        unsigned id;
        const AudioClip* clip;
        double pos;  ///< read position in clip samples
        double rate; ///< clip samples per output frame (pitch and sample-rate conversion)
        float volume;
        bool loop;
        unsigned long long owner;
        AudioBus bus;
    };
    /// Adds this voice's samples times GAIN to OUT; false when a one-shot reached its end.
    static bool render(Voice& v, float* out, int frames, float gain);
    static double rateFor(const AudioClip& clip, float pitch);

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices; ///< oldest first
};

} // namespace eng
