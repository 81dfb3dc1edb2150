/*
 * Holds the playing voices and sums them into stereo output. Each voice has a fractional position
 * in its clip that moves by its rate per output frame; mix() renders and moves the voices, while
 * advance() only moves them, and both drop one-shots that reach their end. One mutex guards the
 * voice list, because the game changes it while the audio callback may be mixing. Bus volume is
 * applied to each voice, master volume to the sum.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/listener.h"

namespace eng {

namespace {
// Shared by all mixers, so a number kept from one does not match a voice of the next. Counting
// starts at 1, leaving 0 for no voice.
std::atomic<unsigned> g_nextVoice{0};

float sanePitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.01f, 16.0f) : 1.0f;
}
float saneVolume(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}
} // namespace

double Mixer::rateFor(const AudioClip& clip, float pitch) {
    // Clip samples per output frame: with output at 44100, a 22050 clip at pitch 2 moves 2 * 22050
    // / 44100 = 1 sample.
    return double(sanePitch(pitch)) * clip.sampleRate / kSampleRate;
}

unsigned Mixer::start(const AudioClip& clip, const VoiceDef& def) {
    // An empty clip must not get in: wrapping a loop by length 0 would make its position
    // not-a-number.
    if (clip.empty() || clip.sampleRate <= 0) return 0;
    std::lock_guard lock(m_mutex);
    if (int(m_voices.size()) >= kMaxVoices) {
        // New voices go to the back, so this finds the oldest one-shot; a loop is dropped only
        // when all voices loop.
        auto victim = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.loop; });
        m_voices.erase(victim != m_voices.end() ? victim : m_voices.begin());
    }
    unsigned id = ++g_nextVoice;
    // The voice keeps a pointer to the clip, which must outlive it.
    m_voices.push_back(
        {id, &clip, 0.0, rateFor(clip, def.pitch), saneVolume(def.volume), def.loop, def.owner, def.bus});
    return id;
}

void Mixer::stop(unsigned id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& v) { return v.id == id; });
}

void Mixer::stopOwner(unsigned long long owner) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& v) { return v.owner == owner; });
}

void Mixer::stopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

bool Mixer::isPlaying(unsigned id) const {
    if (id == 0) return false;
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == id; });
}

void Mixer::setVolume(unsigned id, float volume) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.id == id) v.volume = saneVolume(volume);
}

void Mixer::setPitch(unsigned id, float pitch) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.id == id) v.rate = rateFor(*v.clip, pitch);
}

int Mixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_voices.size());
}

int Mixer::voiceCount(unsigned long long owner) const {
    std::lock_guard lock(m_mutex);
    return int(
        std::count_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.owner == owner; }));
}

std::vector<unsigned long long> Mixer::owners() const {
    std::lock_guard lock(m_mutex);
    std::vector<unsigned long long> out;
    for (const Voice& v : m_voices)
        if (std::find(out.begin(), out.end(), v.owner) == out.end()) out.push_back(v.owner);
    return out;
}

namespace {
/// Moves voice position POS of a clip of N samples on by RATE * FRAMES; false when a one-shot
/// reached its end.
bool skip(double& pos, double n, double rate, int frames, bool loop) {
    // From 90 in a clip of 100, 10 frames at rate 2 reach 110: a one-shot ends, a loop goes on at
    // 10.
    pos += rate * frames;
    if (!loop) return pos < n;
    pos = std::fmod(pos, n);
    return true;
}
} // namespace

bool Mixer::render(Voice& v, float* out, int frames, float gain) {
    // Silence adds nothing: only the position moves.
    if (v.clip->silent()) return skip(v.pos, double(v.clip->size()), v.rate, frames, v.loop);
    const std::vector<std::int16_t>& s = v.clip->pcm;
    const double n = double(s.size());
    const float unit = 1.0f / AudioClip::kFullScale;
    for (int i = 0; i < frames; ++i) {
        if (v.pos >= n) {
            if (!v.loop) return false;
            // A fast voice can pass the end by more than one length: in a clip of 4, position 9.5
            // wraps to 1.5.
            v.pos = std::fmod(v.pos, n);
        }
        size_t i0 = size_t(v.pos);
        size_t i1 = i0 + 1;
        // Linear interpolation; a loop reads its first sample after its last.
        float here = s[i0];
        float next = i1 < s.size() ? s[i1] : (v.loop ? s[0] : 0.0f);
        // At position 2.25 with samples 100 and 200 this is 0.25, giving 125.
        float frac = float(v.pos - double(i0));
        float x = (here + (next - here) * frac) * unit * v.volume * gain;
        out[2 * i] += x;
        out[2 * i + 1] += x;
        v.pos += v.rate;
    }
    return v.loop || v.pos < n;
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices,
                  [&](Voice& v) { return !skip(v.pos, double(v.clip->size()), v.rate, frames, v.loop); });
}

void Mixer::mix(float* stereoOut, int frames) {
    if (!stereoOut || frames <= 0) return;
    std::fill(stereoOut, stereoOut + 2 * size_t(frames), 0.0f);
    {
        const float bus[2] = {Listener::busVolume(AudioBus::Effects), Listener::busVolume(AudioBus::Music)};
        std::lock_guard lock(m_mutex);
        // The predicate does the rendering: it runs once for each voice and removes those that
        // ended.
        std::erase_if(m_voices,
                      [&](Voice& v) { return !render(v, stereoOut, frames, bus[static_cast<int>(v.bus)]); });
    }
    const float master = Listener::volume();
    // Limited only after the master volume: a sum of 1.5 at master 0.5 comes out as 0.75,
    // unclipped.
    for (int i = 0; i < 2 * frames; ++i)
        stereoOut[i] = std::clamp(stereoOut[i] * master, -1.0f, 1.0f);
}

} // namespace eng
