// Synthesis helpers for code-made sounds: oscillators, noise, envelopes, pitch sweeps, a
// simple filter, mixing and joining, and a tiny note sequencer for music loops. Every buffer
// is mono float samples at RATE samples per second (44.1 kHz unless given).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/audio/audio_library.h"

namespace eng::synth {

using Buffer = std::vector<float>;
constexpr int kRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle };

/// One cycle of WAVE at PHASE (0..1, wraps), -1..1.
float waveAt(Wave wave, double phase);
/// SECONDS of WAVE at FREQHZ and AMPLITUDE.
Buffer tone(Wave wave, float freqHz, float seconds, float amplitude = 1, int rate = kRate);
/// SECONDS of WAVE whose pitch glides from STARTHZ to ENDHZ (exponentially: even steps in
/// musical pitch), at AMPLITUDE.
Buffer sweep(Wave wave, float startHz, float endHz, float seconds, float amplitude = 1, int rate = kRate);
/// SECONDS of white noise at AMPLITUDE; the same SEED gives the same samples.
Buffer noise(float seconds, float amplitude = 1, std::uint32_t seed = 1, int rate = kRate);

/// Attack, decay and release in seconds; sustain level 0..1. The release ends the buffer.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
};
/// The envelope's gain at sample I of a sound N samples long.
float envelopeAt(const Adsr& env, size_t i, size_t n, int rate = kRate);
/// Multiplies BUF by the envelope ENV (shaped to the buffer's length).
void applyEnvelope(Buffer& buf, const Adsr& env, int rate = kRate);
/// Multiplies BUF by an exponential decay to 1/e every TAUSECONDS (plucks, hits, booms).
void applyDecay(Buffer& buf, float tauSeconds, int rate = kRate);
/// Fades the last SECONDS of BUF out linearly (avoids clicks at the end of a clip).
void fadeOut(Buffer& buf, float seconds, int rate = kRate);

/// One-pole low-pass at CUTOFFHZ (softens noise into rumble or wind).
void lowPass(Buffer& buf, float cutoffHz, int rate = kRate);
/// One-pole high-pass at CUTOFFHZ (thins noise into hiss).
void highPass(Buffer& buf, float cutoffHz, int rate = kRate);

/// Multiplies every sample by GAIN.
void scale(Buffer& buf, float gain);
/// Scales BUF so that its largest magnitude is PEAK (silence stays silent).
void normalize(Buffer& buf, float peak = 0.9f);
/// Adds SRC * GAIN into DST starting at sample OFFSET, growing DST as needed.
void mixInto(Buffer& dst, const Buffer& src, float gain = 1, size_t offset = 0);
/// The sum of the parts, as long as the longest.
Buffer mix(std::initializer_list<Buffer> parts);
/// The parts one after another.
Buffer concat(std::initializer_list<Buffer> parts);
/// SECONDS of silence.
Buffer silence(float seconds, int rate = kRate);
/// A clip of BUF (limited to -1..1) at RATE.
AudioClip toClip(Buffer buf, int rate = kRate);

// ---- the note sequencer ----

/// Frequency of MIDI note NUMBER (69 = A4 = 440 Hz).
float midiHz(int number);
/// Frequency of a note name: letter A-G, optional '#' or 'b', octave ("C4", "F#3", "Bb5").
/// Throws std::invalid_argument naming the text for anything else.
float noteHz(std::string_view name);

/// A note of a track: when (beats from the start), how long (beats), pitch and loudness.
struct Note {
    float startBeat = 0;
    float beats = 1;
    float hz = 440;
    float velocity = 1;
};
/// Makes the sound of one note: HZ, SECONDS long, VELOCITY 0..1.
using Instrument = std::function<Buffer(float hz, float seconds, float velocity)>;
/// An instrument of one oscillator shaped by an envelope (renders at 44.1 kHz).
Instrument oscillator(Wave wave, Adsr env = {});

/// Notes from a pattern of space-separated steps each STEPBEATS long, starting at STARTBEAT:
/// a note name plays, "-" is a rest, "." holds the previous note one more step
/// ("C4 . E4 - G4"). Throws std::invalid_argument naming the bad step.
std::vector<Note> parseNotes(std::string_view pattern, float stepBeats = 1, float startBeat = 0,
                             float velocity = 1);

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1;
};
/// Renders TRACKS at BPM into a buffer exactly LENGTHBEATS long. Sound ringing past the end
/// wraps round to the start, so the buffer loops without a seam. RATE must be the rate the
/// instruments render at. Throws std::invalid_argument for a tempo or length that is not positive.
Buffer sequence(const std::vector<Track>& tracks, float bpm, float lengthBeats, int rate = kRate);

} // namespace eng::synth
