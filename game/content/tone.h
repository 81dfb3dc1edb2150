// Small synthesis helpers for the game's sounds: band-limited oscillators, envelopes, filters
// and a note renderer that writes into a mono float buffer at 44.1 kHz. Loops are made by
// rendering past the loop end and folding the tail back onto the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace curbside::content::tone {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Saw, Square, Noise };

/// Frequency of MIDI note N (69 = A4 = 440 Hz).
float midiHz(float n);

/// How one note sounds.
struct Voice {
    Wave wave = Wave::Sine;
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f; ///< seconds / level
    float gain = 0.3f;
    float duty = 0.5f;                     ///< square waves
    float lowPassHz = 0;                   ///< 0: no filter; else a two-pole low-pass
    float highPassHz = 0;                  ///< 0: no filter; else a one-pole high-pass
    float glideFrom = 1;                   ///< the pitch starts at this multiple and glides to 1
    float glideTime = 0;                   ///< seconds
    float vibratoHz = 0, vibratoDepth = 0; ///< depth as a pitch ratio (0.01 = 1 %)
    float detune = 0;                      ///< adds a second oscillator this ratio sharp (chorus)
    float harmonic2 = 0;                   ///< adds the octave above at this level (bells, organs)
    uint32_t seed = 1;                     ///< noise voices
};

/// Renders one note of HZ starting at START seconds, held HOLD seconds then released, and
/// adds it into OUT (growing it as needed).
void note(Buffer& out, double start, double hold, float hz, const Voice& v, float velocity = 1);

/// Folds everything after LENGTH samples back onto the start, so the buffer loops seamlessly,
/// and cuts it to LENGTH.
void foldLoop(Buffer& b, size_t length);
/// Scales so the largest magnitude is PEAK.
void normalize(Buffer& b, float peak);
/// Fades the first and last SECONDS in and out (one-shots start and end in silence).
void fadeEnds(Buffer& b, float inSeconds, float outSeconds);
/// Removes any constant offset.
void removeDc(Buffer& b);
/// A two-pole low-pass over the whole buffer, run round the loop twice so a looping buffer
/// stays seamless when LOOPED is set.
void lowPass(Buffer& b, float hz, bool looped = false);

} // namespace curbside::content::tone
