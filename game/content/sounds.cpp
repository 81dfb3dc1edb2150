/*
 * Synthesizes the game's music and effects from code. Each maker sets up Voice values and places
 * notes by time in seconds in a Buffer, where they mix. Music is then folded to its loop length,
 * while effects go through oneShot(), and both end in clip(). When the audio library only wants
 * sizes, the loops return silence early and the effects still run their note calls to find their
 * length. soundMakers() ties names to makers and registerSounds() hands them to the library.
 */
#include "game/content/sounds.h"

#include <cmath>

#include "game/content/tone.h"

namespace curbside::content {

namespace {

using namespace tone;

constexpr double kTau = 6.283185307179586;

eng::AudioClip clip(const Buffer& b) {
    // A clip only sized is silence of its length (note() wrote nothing into it).
    if (eng::AudioLibrary::sizingOnly()) return eng::AudioClip::silence(b.size(), kRate);
    return eng::AudioClip::fromSamples(b, kRate);
}

// The offset goes first, because removing it after normalize() would move the peak away from the
// level asked for. The fades come last, so no later step shifts the faded ends.
eng::AudioClip oneShot(Buffer b, float peak = 0.8f) {
    removeDc(b);
    normalize(b, peak);
    fadeEnds(b, 0.002f, 0.012f);
    return clip(b);
}

// Turns a note name into a frequency by way of its MIDI number: "C4" is 12 * 5 + 0 = 60, "Bb3" is
// 12 * 4 + 11 - 1 = 58 and "F#5" is 12 * 6 + 5 + 1 = 78. The octave changes at C, so B3 (59) sits
// just below C4 (60). Names are not checked: they need a capital A to G, at most one sharp or
// flat, and a single octave digit.
float n(const char* name) {
    // Note names like "C4", "F#5", "Bb3".
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int semis = offsets[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#')
        ++semis, ++i;
    else if (name[i] == 'b')
        --semis, ++i;
    int octave = name[i] - '0';
    return midiHz(float(12 * (octave + 1) + semis));
}

// ---- music ----

struct Chord {
    const char* root; ///< bass note
    // Unused places are nullptr. musicIngame() skips them, but musicMenu() and musicGarage() read
    // all four, so their chords must be complete.
    const char* tones[4];
};

// Shared by the ingame and garage tunes. Each gets its own copy, so the garage can change the
// filter without touching the other.
Voice bassVoice() {
    Voice v;
    v.wave = Wave::Saw;
    v.attack = 0.004f, v.decay = 0.12f, v.sustain = 0.5f, v.release = 0.05f;
    v.lowPassHz = 520;
    v.gain = 0.38f;
    return v;
}

// Lays a beat over the whole piece from time 0: kick on even beats, snare on odd ones, and a hat
// on each beat with a softer one halfway to the next. In bars of four that puts the snare on the
// second and fourth beats. The caller passes the beat length in seconds and must call this before
// foldLoop(), so that the drums are part of the loop.
void drums(Buffer& out, double beat, int beats) {
    Voice kick;
    kick.wave = Wave::Sine, kick.attack = 0.001f, kick.decay = 0.22f, kick.sustain = 0, kick.release = 0.02f;
    kick.glideFrom = 3.2f, kick.glideTime = 0.07f, kick.gain = 0.75f;
    Voice snare;
    snare.wave = Wave::Noise, snare.attack = 0.001f, snare.decay = 0.13f, snare.sustain = 0,
    snare.release = 0.02f;
    snare.lowPassHz = 6000, snare.highPassHz = 400, snare.gain = 0.35f, snare.seed = 7;
    // Starts from the kick's sine and shortens it, to put a quiet pitched knock under the snare's
    // noise.
    Voice snareBody = kick;
    snareBody.glideFrom = 1.4f, snareBody.decay = 0.08f, snareBody.gain = 0.25f;
    Voice hat;
    hat.wave = Wave::Noise, hat.attack = 0.001f, hat.decay = 0.03f, hat.sustain = 0, hat.release = 0.01f;
    hat.highPassHz = 7000, hat.gain = 0.16f, hat.seed = 11;
    for (int b = 0; b < beats; ++b) {
        double t = b * beat;
        if (b % 2 == 0)
            note(out, t, 0.24, 52, kick);
        else {
            note(out, t, 0.15, 0, snare);
            note(out, t, 0.1, 190, snareBody);
        }
        note(out, t, 0.04, 0, hat, 0.8f);
        note(out, t + beat / 2, 0.04, 0, hat, 0.55f);
    }
}

eng::AudioClip musicIngame() {
    const double bpm = 120, beat = 60 / bpm;
    const int bars = 8;
    // Eight bars of four beats at 0.5 s make 16 s. Adding 0.5 rounds to the nearest sample instead
    // of cutting down, which matters at tempos where the loop is not a whole number of samples.
    const size_t loopLength = size_t(bars * 4 * beat * kRate + 0.5);
    // Leaves before any note is made, with the same loopLength that foldLoop() gets below.
    if (eng::AudioLibrary::sizingOnly()) return eng::AudioClip::silence(loopLength, kRate); // unheard
    const Chord prog[bars] = {
        {"C2", {"C4", "E4", "G4", nullptr}}, {"G2", {"B3", "D4", "G4", nullptr}},
        {"A2", {"C4", "E4", "A4", nullptr}}, {"F2", {"C4", "F4", "A4", nullptr}},
        {"C2", {"C4", "E4", "G4", nullptr}}, {"G2", {"B3", "D4", "G4", nullptr}},
        {"F2", {"C4", "F4", "A4", nullptr}}, {"G2", {"B3", "D4", "F4", "G4"}},
    };
    // The tune in eighth notes, "-" a rest, "." holds the note before.
    const char* tune[bars][8] = {
        {"E5", "-", "G5", "-", "C6", "-", "G5", "E5"}, {"D5", "-", "G5", "-", "B5", "-", "A5", "G5"},
        {"C5", "-", "E5", "-", "A5", "-", "G5", "E5"}, {"F5", "-", "A5", "-", "C6", ".", "A5", "F5"},
        {"G5", "-", "E5", "-", "C5", "-", "D5", "E5"}, {"D5", "-", "B4", "-", "G4", "-", "A4", "B4"},
        {"C5", "-", "A4", "-", "F5", "-", "E5", "D5"}, {"D5", ".", ".", "-", "G5", ".", ".", "-"},
    };
    Buffer out;
    Voice bass = bassVoice();
    Voice stab;
    stab.wave = Wave::Square, stab.duty = 0.3f, stab.attack = 0.003f, stab.decay = 0.08f, stab.sustain = 0.3f;
    stab.release = 0.06f, stab.lowPassHz = 2200, stab.gain = 0.09f;
    Voice lead;
    lead.wave = Wave::Square, lead.duty = 0.5f, lead.attack = 0.004f, lead.decay = 0.12f,
    lead.sustain = 0.45f;
    lead.release = 0.08f, lead.lowPassHz = 3200, lead.gain = 0.16f, lead.vibratoHz = 5.5f,
    lead.vibratoDepth = 0.004f;
    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * 4 * beat;
        const Chord& c = prog[bar];
        float root = n(c.root);
        for (int e = 0; e < 8; ++e) {
            // The third and seventh eighths jump up an octave, which is twice the frequency.
            float hz = (e == 2 || e == 6) ? root * 2 : root;
            // Each note fills 0.8 of its eighth, 0.2 s of 0.25 s, so repeated notes stay separate.
            // Off-beat eighths are quieter.
            note(out, t0 + e * beat / 2, beat / 2 * 0.8, hz, bass, e % 2 ? 0.75f : 1.0f);
        }
        // Chords fall halfway between beats, at 0.25, 0.75, 1.25 and 1.75 s into the bar, filling
        // the gaps between kick and snare.
        for (int b = 0; b < 4; ++b)
            for (const char* tn : c.tones)
                if (tn) note(out, t0 + b * beat + beat / 2, 0.12, n(tn), stab);
        for (int e = 0; e < 8; ++e) {
            const char* tn = tune[bar][e];
            // Holds are skipped here because the note before them has already counted them into
            // its length.
            if (tn[0] == '-' || tn[0] == '.') continue;
            int hold = 1;
            // In the last bar, D5 followed by two dots gives hold = 3 and a length of 3 * 0.25 *
            // 0.85 = 0.64 s. The count stops at the bar's end, so a note cannot be held into the
            // next bar.
            while (e + hold < 8 && tune[bar][e + hold][0] == '.')
                ++hold;
            note(out, t0 + e * beat / 2, hold * beat / 2 * 0.85, n(tn), lead);
        }
    }
    drums(out, beat, bars * 4);
    // Folding waits until all notes and drums are in, and comes before removeDc() and normalize(),
    // as it changes the samples they measure. There is no fade as in oneShot(): it would be heard
    // as a dip at each repeat.
    foldLoop(out, loopLength);
    removeDc(out);
    normalize(out, 0.7f);
    return clip(out);
}

// A slow piece without drums(): pad chords, bass, a bell arpeggio and an off-beat shaker. At 84
// beats a minute the eight bars last about 22.9 s.
eng::AudioClip musicMenu() {
    const double bpm = 84, beat = 60 / bpm;
    const int bars = 8;
    const size_t loopLength = size_t(bars * 4 * beat * kRate + 0.5);
    if (eng::AudioLibrary::sizingOnly()) return eng::AudioClip::silence(loopLength, kRate); // unheard
    const Chord prog[bars] = {
        {"C2", {"E4", "G4", "B4", "D5"}}, {"A1", {"E4", "G4", "C5", "E5"}}, {"F2", {"E4", "A4", "C5", "F5"}},
        {"G2", {"D4", "G4", "B4", "E5"}}, {"C2", {"E4", "G4", "B4", "D5"}}, {"A1", {"E4", "G4", "C5", "E5"}},
        {"D2", {"F4", "A4", "C5", "F5"}}, {"G2", {"D4", "F4", "B4", "D5"}},
    };
    Buffer out;
    Voice pad;
    pad.wave = Wave::Triangle, pad.attack = 0.5f, pad.decay = 0.6f, pad.sustain = 0.7f, pad.release = 0.9f;
    pad.detune = 0.004f, pad.gain = 0.07f;
    Voice bell;
    bell.wave = Wave::Sine, bell.attack = 0.003f, bell.decay = 0.6f, bell.sustain = 0, bell.release = 0.3f;
    bell.harmonic2 = 0.25f, bell.gain = 0.16f;
    Voice bass;
    bass.wave = Wave::Sine, bass.attack = 0.02f, bass.decay = 0.4f, bass.sustain = 0.6f, bass.release = 0.3f,
    bass.gain = 0.22f;
    Voice shaker;
    shaker.wave = Wave::Noise, shaker.attack = 0.01f, shaker.decay = 0.05f, shaker.sustain = 0,
    shaker.release = 0.02f;
    shaker.highPassHz = 5000, shaker.gain = 0.05f, shaker.seed = 5;
    // Indexes into the chord's four tones, rising and falling within the bar. For the first chord
    // the bell plays E G B D B G B D.
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * 4 * beat;
        const Chord& c = prog[bar];
        for (const char* tn : c.tones)
            note(out, t0, 4 * beat * 0.92, n(tn), pad);
        note(out, t0, 1.8 * beat, n(c.root), bass);
        // The root is struck again on the third beat, a little softer, to keep the slow bar
        // moving.
        note(out, t0 + 2 * beat, 1.5 * beat, n(c.root), bass, 0.8f);
        // Doubling the frequency lifts the bell an octave above the pad, which holds the same
        // tones. Every second note is softer.
        for (int e = 0; e < 8; ++e)
            note(out, t0 + e * beat / 2, 0.2, n(c.tones[arp[e]]) * 2, bell, e % 2 ? 0.6f : 0.9f);
        for (int b = 0; b < 4; ++b)
            note(out, t0 + b * beat + beat / 2, 0.05, 0, shaker);
    }
    foldLoop(out, loopLength);
    removeDc(out);
    normalize(out, 0.6f);
    return clip(out);
}

eng::AudioClip musicGarage() {
    // The garage: a brighter, busier groove than the menu, to shop cars to.
    const double bpm = 104, beat = 60 / bpm;
    const int bars = 8;
    const size_t loopLength = size_t(bars * 4 * beat * kRate + 0.5);
    if (eng::AudioLibrary::sizingOnly()) return eng::AudioClip::silence(loopLength, kRate); // unheard
    const Chord prog[bars] = {
        {"D2", {"F4", "A4", "C5", "E5"}},  {"G2", {"F4", "A4", "B4", "D5"}},
        {"C2", {"E4", "G4", "B4", "D5"}},  {"A1", {"E4", "G4", "C5", "E5"}},
        {"D2", {"F4", "A4", "C5", "E5"}},  {"G2", {"F4", "A4", "B4", "D5"}},
        {"Bb1", {"D4", "F4", "A4", "C5"}}, {"A1", {"C#4", "E4", "G4", "B4"}},
    };
    Buffer out;
    Voice bass = bassVoice();
    // A higher cutoff than the shared voice lets more of the saw's overtones through.
    bass.lowPassHz = 700;
    Voice keys;
    keys.wave = Wave::Triangle, keys.attack = 0.005f, keys.decay = 0.25f, keys.sustain = 0.2f,
    keys.release = 0.1f;
    keys.harmonic2 = 0.3f, keys.gain = 0.07f;
    const int pattern[8] = {1, 0, 0, 1, 0, 1, 0, 0}; // syncopated bass hits
    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * 4 * beat;
        const Chord& c = prog[bar];
        float root = n(c.root);
        // The bass plays eighths 0, 3 and 5 from the pattern, plus 7, which is added here an
        // octave up as a lead into the next bar. Setting pattern[7] would change nothing.
        for (int e = 0; e < 8; ++e)
            if (pattern[e] || e == 7)
                note(out, t0 + e * beat / 2, beat / 2 * 0.7, e == 7 ? root * 2 : root, bass);
        // Chords land on beats 1 and 3 counted from 0, together with the snare from drums().
        for (int b = 1; b < 4; b += 2)
            for (const char* tn : c.tones)
                note(out, t0 + b * beat, beat * 0.6, n(tn), keys);
    }
    drums(out, beat, bars * 4);
    foldLoop(out, loopLength);
    removeDc(out);
    normalize(out, 0.6f);
    return clip(out);
}

// ---- effects ----

eng::AudioClip crash() {
    // Layers start within 10 ms of each other so they are heard as one hit: a low thud, noise for
    // the crunch and a quiet ring. Scattered debris follows from 0.06 s.
    Buffer out;
    Voice thud;
    thud.wave = Wave::Sine, thud.attack = 0.001f, thud.decay = 0.3f, thud.sustain = 0, thud.release = 0.05f;
    thud.glideFrom = 2.6f, thud.glideTime = 0.12f, thud.gain = 1.0f;
    note(out, 0, 0.35, 48, thud);
    Voice crunch;
    crunch.wave = Wave::Noise, crunch.attack = 0.001f, crunch.decay = 0.22f, crunch.sustain = 0,
    crunch.release = 0.05f;
    crunch.lowPassHz = 3000, crunch.highPassHz = 200, crunch.gain = 0.8f, crunch.seed = 3;
    note(out, 0.005, 0.25, 0, crunch);
    // Bits of debris and a metal ring.
    Voice bit = crunch;
    bit.decay = 0.04f, bit.lowPassHz = 5000, bit.gain = 0.35f;
    const double bits[] = {0.06, 0.11, 0.15, 0.22, 0.3};
    for (size_t i = 0; i < std::size(bits); ++i) {
        // A new seed for each bit keeps them from being the same burst five times. Their level
        // falls from 1.0 to 0.4 as they come at wider gaps.
        bit.seed = uint32_t(20 + i);
        note(out, bits[i], 0.05, 0, bit, 1.0f - float(i) * 0.15f);
    }
    Voice ring;
    ring.wave = Wave::Sine, ring.attack = 0.002f, ring.decay = 0.45f, ring.sustain = 0, ring.release = 0.1f,
    ring.gain = 0.07f;
    // The pitches stand in no simple ratio (887 / 523 is about 1.7), which sounds like struck
    // metal and not like a chord.
    for (float hz : {523.0f, 887.0f, 1312.0f})
        note(out, 0.01, 0.5, hz, ring);
    return oneShot(std::move(out));
}

// Two notes going down, B5 then F#5, with 0.04 s between the end of the first and the start of the
// second.
eng::AudioClip hint() {
    Buffer out;
    Voice v;
    v.wave = Wave::Sine, v.attack = 0.004f, v.decay = 0.25f, v.sustain = 0.2f, v.release = 0.12f;
    v.harmonic2 = 0.3f, v.gain = 0.5f;
    note(out, 0, 0.16, n("B5"), v);
    note(out, 0.2, 0.28, n("F#5"), v);
    return oneShot(std::move(out));
}

/// The parking sensor's beep: short and high, so quick repeats stay apart.
eng::AudioClip sensorBeep() {
    Buffer out;
    Voice v;
    v.wave = Wave::Sine, v.attack = 0.003f, v.decay = 0.05f, v.sustain = 0.5f, v.release = 0.02f;
    v.harmonic2 = 0.15f, v.gain = 0.45f;
    note(out, 0, 0.07, 2100, v);
    return oneShot(std::move(out));
}

eng::AudioClip popup() {
    Buffer out;
    Voice pop;
    pop.wave = Wave::Sine, pop.attack = 0.002f, pop.decay = 0.08f, pop.sustain = 0, pop.release = 0.03f;
    pop.glideFrom = 0.35f, pop.glideTime = 0.06f, pop.gain = 0.6f;
    note(out, 0, 0.1, 1200, pop);
    Voice sparkle;
    sparkle.wave = Wave::Sine, sparkle.attack = 0.002f, sparkle.decay = 0.18f, sparkle.sustain = 0,
    sparkle.release = 0.05f;
    sparkle.harmonic2 = 0.2f, sparkle.gain = 0.3f;
    // The two sparkles overlap the pop and each other, so the three sounds run together as one
    // rising gesture.
    note(out, 0.05, 0.2, n("G6"), sparkle);
    note(out, 0.09, 0.2, n("C7"), sparkle, 0.7f);
    return oneShot(std::move(out));
}

// Four horn notes step down by semitones from G4 to E4, one every 0.32 s.
eng::AudioClip levelFail() {
    Buffer out;
    Voice horn;
    horn.wave = Wave::Saw, horn.attack = 0.02f, horn.decay = 0.1f, horn.sustain = 0.8f, horn.release = 0.12f;
    horn.lowPassHz = 1300, horn.gain = 0.4f, horn.vibratoHz = 5, horn.vibratoDepth = 0.012f;
    note(out, 0.0, 0.26, n("G4"), horn);
    note(out, 0.32, 0.26, n("F#4"), horn);
    note(out, 0.64, 0.26, n("F4"), horn);
    // Changing the voice here affects only the last note, which is longer, wavers more and dies
    // away more slowly.
    horn.vibratoDepth = 0.02f, horn.release = 0.3f;
    note(out, 0.96, 0.7, n("E4"), horn);
    return oneShot(std::move(out));
}

// A rising C major arpeggio, one note every 0.13 s, that ends on a held C6.
eng::AudioClip levelComplete() {
    Buffer out;
    Voice brass;
    brass.wave = Wave::Square, brass.duty = 0.3f, brass.attack = 0.01f, brass.decay = 0.1f,
    brass.sustain = 0.7f;
    brass.release = 0.15f, brass.lowPassHz = 3500, brass.gain = 0.22f, brass.vibratoHz = 6,
    brass.vibratoDepth = 0.005f;
    note(out, 0.00, 0.11, n("C5"), brass);
    note(out, 0.13, 0.11, n("E5"), brass);
    note(out, 0.26, 0.11, n("G5"), brass);
    brass.release = 0.4f;
    note(out, 0.39, 0.7, n("C6"), brass);
    // The three notes already heard return softer under the C6, at the same start and length, to
    // close on a full chord.
    for (const char* tn : {"C5", "E5", "G5"})
        note(out, 0.39, 0.7, n(tn), brass, 0.55f);
    Voice shimmer;
    shimmer.wave = Wave::Noise, shimmer.attack = 0.2f, shimmer.decay = 0.5f, shimmer.sustain = 0,
    shimmer.release = 0.2f;
    shimmer.highPassHz = 6000, shimmer.gain = 0.12f, shimmer.seed = 9;
    // Starts 0.09 s ahead of the final chord because its attack takes 0.2 s, so it swells into the
    // chord.
    note(out, 0.3, 0.7, 0, shimmer);
    return oneShot(std::move(out));
}

eng::AudioClip click() {
    Buffer out;
    Voice tick;
    tick.wave = Wave::Sine, tick.attack = 0.0005f, tick.decay = 0.018f, tick.sustain = 0,
    tick.release = 0.005f, tick.gain = 0.7f;
    note(out, 0, 0.025, 2200, tick);
    Voice snap;
    snap.wave = Wave::Noise, snap.attack = 0.0005f, snap.decay = 0.006f, snap.sustain = 0,
    snap.release = 0.003f;
    snap.highPassHz = 2000, snap.gain = 0.4f, snap.seed = 13;
    note(out, 0, 0.01, 0, snap);
    // Fixes the clip at 0.05 s whatever length the notes left. It has to come before oneShot(), so
    // that the fades sit at the final ends, and it applies in sizing mode too.
    out.resize(size_t(0.05 * kRate), 0.0f);
    return oneShot(std::move(out), 0.6f);
}

// Two quick notes going up a fourth, B5 to E6. The second starts 5 ms after the first one's 0.07 s
// are over.
eng::AudioClip coin() {
    Buffer out;
    Voice v;
    v.wave = Wave::Square, v.duty = 0.5f, v.attack = 0.002f, v.decay = 0.25f, v.sustain = 0.15f,
    v.release = 0.15f;
    v.lowPassHz = 6000, v.gain = 0.3f;
    note(out, 0, 0.07, n("B5"), v);
    note(out, 0.075, 0.3, n("E6"), v);
    return oneShot(std::move(out), 0.7f);
}

/// One second of engine at idle. Every part repeats a whole number of times a second (the
/// firing at 36 Hz, its harmonics, a 3 Hz lope) and the rumble's filter runs round the loop,
/// so the clip repeats without a seam at any playback pitch.
eng::AudioClip engineLoop() {
    // kRate samples are exactly one second, which is what lets whole-number frequencies close the
    // loop. A different length would need the firing and lope rates checked again.
    const size_t len = kRate;
    Buffer out(len, 0.0f);
    if (eng::AudioLibrary::sizingOnly()) return clip(out); // unheard: the length will do
    const double firing = 36;
    // A fixed seed gives the same rumble on each run. The generator relies on unsigned 32-bit
    // wraparound.
    uint32_t rng = 12345;
    Buffer rumble(len);
    for (auto& s : rumble) {
        rng = rng * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator, and maps the
        // other 24 to the range from -1 to just under 1.
        s = float(double(rng >> 8) / double(1u << 23) - 1);
    }
    lowPass(rumble, 180, true);
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        double ph = firing * t;
        // A pulse per firing: sharp rise, slower fall, built from its harmonics.
        double x = 0;
        // Harmonic h runs at 36 * (h + 1) Hz, from 36 up to 216. The h * 0.7 phase shift keeps
        // their peaks from all lining up. The frequencies must stay whole numbers, or the clip
        // would click where it repeats.
        const double amp[6] = {1.0, 0.7, 0.45, 0.3, 0.18, 0.1};
        for (int h = 0; h < 6; ++h)
            x += amp[h] * std::sin(kTau * ph * (h + 1) + h * 0.7);
        // Swings the loudness between 0.92 and 1.08 three times a second, for an uneven idle.
        double lope = 1 + 0.08 * std::sin(kTau * 3 * t);
        out[i] = float(x * lope * 0.25 + rumble[i] * 1.6);
    }
    removeDc(out);
    // As with the music there are no end fades, since they would pulse once a second.
    normalize(out, 0.6f);
    return clip(out);
}

} // namespace

// The table is built on the first call and the same one is returned each time, so the reference
// stays valid. Its names are the keys the sounds are registered under; a new sound that repeats
// must be added to soundLoops() as well.
const std::vector<std::pair<std::string, SoundMaker>>& soundMakers() {
    static const std::vector<std::pair<std::string, SoundMaker>> m{
        {"music_ingame", musicIngame}, {"music_menu", musicMenu},    {"music_garage", musicGarage},
        {"sfx_crash", crash},          {"sfx_hint", hint},           {"sfx_sensor", sensorBeep},
        {"sfx_popup", popup},          {"sfx_levelfail", levelFail}, {"sfx_levelcomplete", levelComplete},
        {"sfx_click", click},          {"sfx_coin", coin},           {"engine_loop", engineLoop},
    };
    return m;
}

// Matches whole names, and anything not listed, unknown names included, counts as a one-shot.
bool soundLoops(const std::string& name) {
    return name == "music_ingame" || name == "music_menu" || name == "music_garage" || name == "engine_loop";
}

void registerSounds() {
    // Hands over the maker functions and not finished clips, so the library can call them in
    // sizing mode or for real.
    for (auto& [name, make] : soundMakers())
        eng::AudioLibrary::add(name, make);
}

} // namespace curbside::content
