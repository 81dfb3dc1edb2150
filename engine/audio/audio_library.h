// AudioLibrary: sound clips by name, synthesized by code (mono, 44.1 kHz), made on first use.
// Safe to use from any thread; generators are registered at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

/// A mono clip kept as 16-bit samples: half the memory of floats, and its quantisation noise
/// (96 dB down) is far below anything the game's sounds or a speaker let through.
struct AudioClip {
    /// A stored step is 1 / kFullScale, so halves, quarters... are kept exactly; +1 itself is
    /// kept as the largest value, a step below.
    static constexpr float kFullScale = 32768.0f;
    int sampleRate = 44100;
    std::vector<std::int16_t> pcm; ///< sample * kFullScale, rounded
    /// The length of a clip that is silence throughout and so keeps no samples (pcm empty):
    /// a run nobody hears holds its music's lengths, not minutes of zeros.
    std::size_t silentLength = 0;

    /// A clip of SAMPLES (-1..1; louder ones are limited, not-a-number ones silent) at RATE.
    static AudioClip fromSamples(const std::vector<float>& samples, int rate = 44100);
    /// COUNT silent samples at RATE, held as a length only.
    static AudioClip silence(std::size_t count, int rate = 44100);
    std::size_t size() const { return pcm.empty() ? silentLength : pcm.size(); }
    bool empty() const { return size() == 0; }
    /// True when the clip keeps no samples, only a length of silence.
    bool silent() const { return pcm.empty(); }
    /// Sample I (below size()) as -1..1.
    float sample(std::size_t i) const { return pcm.empty() ? 0.0f : pcm[i] * (1.0f / kFullScale); }
    /// Every sample as -1..1 (a copy).
    std::vector<float> samples() const;
    /// Length in seconds.
    double seconds() const { return sampleRate > 0 ? double(pcm.size()) / sampleRate : 0.0; }
};

class AudioLibrary {
  public:
    using Generator = std::function<AudioClip()>;
    /// Registers generator GEN for clip NAME (usually from a static initialiser). A second
    /// generator for a name already registered is reported on standard error and ignored.
    static void add(const std::string& name, Generator gen);
    /// True when a generator for NAME is registered.
    static bool has(const std::string& name);
    /// The samples of NAME, made once on first request and kept for the life of the process;
    /// nullptr for an unknown name or a generator that failed (reported on standard error).
    static const AudioClip* clip(const std::string& name);
    /// Every registered clip name, sorted.
    static std::vector<std::string> names();
    /// Whether anyone will hear clips asked for from now on (true unless an audio system
    /// without a device says otherwise). Unheard, a clip is made sized only: a generator sees
    /// sizingOnly() and may leave the samples silent, as long as the clip keeps its length
    /// (voices end and loop by it). A clip asked for again once heard is made in full.
    static void setHeard(bool heard);
    static bool heard();
    /// True while this thread makes a clip that nobody will hear.
    static bool sizingOnly();
    /// Starts making every registered clip on a worker thread (once per process), so that
    /// scenes find their sounds made; a clip asked for meanwhile is made once either way.
    static void prepareInBackground();
    /// Stops that worker (after the clip in hand); what it made stays made.
    static void stopPreparing();
};

} // namespace eng
