// The note sequencer of synth.h: note names, patterns and rendering tracks into a loop.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/synth.h"

namespace eng::synth {

// Twelve numbers up double the frequency: 81 gives 440 * 2^(12/12) = 880 Hz, and 57 gives 220 Hz.
float midiHz(int number) {
    return float(440.0 * std::pow(2.0, (number - 69) / 12.0));
}

// Turns letter, accidental and octave into a number for midiHz(): F#3 is (3 + 1) * 12 + 6 = 54,
// about 185 Hz. Lower-case letters work too, and the octave is a single digit with an optional
// minus sign, so C-1 is number 0.
float noteHz(std::string_view name) {
    auto bad = [&] {
        return std::invalid_argument("bad note name '" + std::string(name) +
                                     "' (expected e.g. C4, F#3, Bb5)");
    };
    if (name.size() < 2) throw bad();
    // Counted from C, because the octave number changes at C and not at A; A4 is therefore (4 + 1)
    // * 12 + 9 = 69.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') throw bad();
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    std::string_view octaveText = name.substr(i);
    bool negative = !octaveText.empty() && octaveText[0] == '-';
    if (negative) octaveText.remove_prefix(1);
    if (octaveText.empty() || octaveText.size() > 1 || octaveText[0] < '0' || octaveText[0] > '9')
        throw bad();
    int octave = (octaveText[0] - '0') * (negative ? -1 : 1);
    // The semitone can be -1 or 12 here and still lands right: Cb4 is 60 - 1 = 59, the pitch of
    // B3.
    return midiHz((octave + 1) * 12 + semitone);
}

std::vector<Note> parseNotes(std::string_view pattern, float stepBeats, float startBeat, float velocity) {
    std::vector<Note> notes;
    float beat = startBeat;
    bool holding = false; // the previous step was a note that "." may lengthen
    size_t pos = 0;
    while (pos < pattern.size()) {
        size_t begin = pattern.find_first_not_of(" \t\n", pos);
        if (begin == std::string_view::npos) break;
        size_t end = pattern.find_first_of(" \t\n", begin);
        if (end == std::string_view::npos) end = pattern.size();
        std::string_view step = pattern.substr(begin, end - begin);
        pos = end;
        if (step == "-") {
            holding = false;
        } else if (step == ".") {
            // holding is true only once a note has been pushed, so back() exists; after a rest or
            // at the start "." just passes time.
            if (holding) notes.back().beats += stepBeats;
        } else {
            try {
                notes.push_back({beat, stepBeats, noteHz(step), velocity});
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument(std::string(e.what()) + " in pattern \"" + std::string(pattern) +
                                            "\"");
            }
            holding = true;
        }
        // Rests and holds advance the beat too: with one-beat steps "C4 . E4 - G4" puts C4 at 0
        // for 2 beats, E4 at 2 and G4 at 4.
        beat += stepBeats;
    }
    return notes;
}

// Both calls use their default rate, so a track with this instrument needs sequence() to run at
// 44100.
Instrument oscillator(Wave wave, Adsr env) {
    return [wave, env](float hz, float seconds, float velocity) {
        Buffer b = tone(wave, hz, seconds, velocity);
        applyEnvelope(b, env);
        return b;
    };
}

Buffer sequence(const std::vector<Track>& tracks, float bpm, float lengthBeats, int rate) {
    if (!(bpm > 0) || !(lengthBeats > 0) || rate <= 0)
        throw std::invalid_argument("a sequence needs a positive tempo and length (got " +
                                    std::to_string(bpm) + " bpm, " + std::to_string(lengthBeats) + " beats)");
    const double secondsPerBeat = 60.0 / bpm;
    const size_t total = size_t(std::lround(lengthBeats * secondsPerBeat * rate));
    Buffer out(total);
    if (total == 0) return out;
    for (const Track& track : tracks) {
        if (!track.instrument) continue;
        for (const Note& note : track.notes) {
            Buffer sound = track.instrument(note.hz, float(note.beats * secondsPerBeat), note.velocity);
            long long start = std::llround(note.startBeat * secondsPerBeat * rate);
            // The second modulo brings starts before beat 0 into the loop: with 88200 samples,
            // -22050 becomes 66150, and 110250 becomes 22050.
            size_t at = size_t(((start % (long long)total) + (long long)total) % (long long)total);
            for (float s : sound) {
                out[at] += track.gain * s;
                // A sound longer than the loop wraps as often as it needs to, adding onto its own
                // earlier samples.
                if (++at == total) at = 0;
            }
        }
    }
    return out;
}

} // namespace eng::synth
