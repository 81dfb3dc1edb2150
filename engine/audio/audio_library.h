// AudioLibrary: sound clips by name, synthesized by code (mono float samples at 44.1 kHz),
// made on first use.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples; ///< mono, -1..1
};

class AudioLibrary {
  public:
    using Generator = std::function<AudioClip()>;
    static void add(const std::string& name, Generator gen);
    static bool has(const std::string& name);
    /// The samples of NAME (made once); nullptr for an unknown name.
    static const AudioClip* clip(const std::string& name);
};

} // namespace eng
