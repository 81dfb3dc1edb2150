/*
 * Measures generated audio instead of comparing it with stored samples: rising zero crossings
 * stand for pitch and root mean square for level. The Synth tests cover single tones, sweeps,
 * envelopes and filters, then the buffer operations that combine them and turn them into a clip.
 * The Sequencer tests go from note names to parsed patterns to a rendered loop. Sample positions
 * throughout assume 44100 samples a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/synth.h"

using namespace eng;
using namespace eng::synth;

namespace {
// A rise needs a negative sample before it, so a wave that starts at zero loses its first one: 220
// cycles may count as 219.
int risingZeroCrossings(const Buffer& b) {
    int n = 0;
    for (size_t i = 1; i < b.size(); ++i)
        if (b[i - 1] < 0 && b[i] >= 0) ++n;
    return n;
}
// An empty buffer would give 0/0, which is NaN, so callers pass at least one sample.
double rms(const Buffer& b) {
    double s = 0;
    for (float x : b)
        s += double(x) * x;
    return std::sqrt(s / b.size());
}
} // namespace

TEST(Synth, OscillatorsHaveTheirFrequencyAndShape) {
    struct Case {
        Wave wave;
        // Level at full amplitude; the tones are made at 0.5, so the sine is expected at about
        // 0.354.
        double rms;
    } cases[] = {{Wave::Sine, 1 / std::sqrt(2.0)},
                 {Wave::Square, 1},
                 {Wave::Saw, 1 / std::sqrt(3.0)},
                 {Wave::Triangle, 1 / std::sqrt(3.0)}};
    for (const Case& c : cases) {
        Buffer b = tone(c.wave, 220, 1.0f, 0.5f);
        EXPECT_EQ(b.size(), 44100u);
        EXPECT_NEAR(risingZeroCrossings(b), 220, 1) << int(c.wave);
        EXPECT_NEAR(rms(b), 0.5 * c.rms, 0.01) << int(c.wave);
    }
}

TEST(Synth, SweepGlidesBetweenPitches) {
    Buffer b = sweep(Wave::Sine, 200, 800, 1.0f);
    // 4410 samples are a tenth of a second, so 215 Hz shows up as about 21 crossings.
    Buffer first(b.begin(), b.begin() + 4410), last(b.end() - 4410, b.end());
    EXPECT_NEAR(risingZeroCrossings(first), 21, 3); // ~215 Hz over the first tenth
    EXPECT_NEAR(risingZeroCrossings(last), 75, 4);  // ~750 Hz over the last tenth
}

TEST(Synth, EnvelopeStages) {
    Adsr env{0.1f, 0.1f, 0.5f, 0.2f};
    const size_t n = 44100; // one second
    EXPECT_NEAR(envelopeAt(env, 0, n), 0, 1e-6);
    EXPECT_NEAR(envelopeAt(env, 2205, n), 0.5, 1e-3);  // half-way up the attack
    EXPECT_NEAR(envelopeAt(env, 4410, n), 1.0, 1e-3);  // peak
    EXPECT_NEAR(envelopeAt(env, 6615, n), 0.75, 1e-3); // half-way down the decay
    EXPECT_NEAR(envelopeAt(env, 20000, n), 0.5, 1e-6); // sustain
    // The 0.2 s release covers the last 8820 samples, so here it is half-way down from the 0.5
    // sustain.
    EXPECT_NEAR(envelopeAt(env, n - 4410, n), 0.25, 1e-3);
    EXPECT_NEAR(envelopeAt(env, n - 1, n), 0, 1e-3);
    // A note shorter than the envelope still rises and falls.
    const size_t shortN = 4410;
    float top = 0;
    for (size_t i = 0; i < shortN; ++i)
        top = std::max(top, envelopeAt(env, i, shortN));
    EXPECT_NEAR(top, 1.0f, 0.01f);
    EXPECT_NEAR(envelopeAt(env, shortN - 1, shortN), 0, 0.01f);
}

TEST(Synth, FiltersSeparateLowAndHigh) {
    Buffer low = tone(Wave::Sine, 100, 0.5f), high = tone(Wave::Sine, 8000, 0.5f);
    // The filters change their buffer in place, so each one gets its own copy.
    Buffer lowLp = low, highLp = high, lowHp = low, highHp = high;
    lowPass(lowLp, 500);
    lowPass(highLp, 500);
    highPass(lowHp, 2000);
    highPass(highHp, 2000);
    // A full-scale sine has an RMS of about 0.707; the bounds allow some loss in the band that is
    // kept.
    EXPECT_GT(rms(lowLp), 0.6);
    EXPECT_LT(rms(highLp), 0.1);
    EXPECT_LT(rms(lowHp), 0.1);
    EXPECT_GT(rms(highHp), 0.5);
}

TEST(Synth, MixConcatNormalizeAndClip) {
    Buffer a(10, 0.5f), b(4, 0.25f);
    Buffer m = mix({a, b});
    ASSERT_EQ(m.size(), 10u);
    EXPECT_FLOAT_EQ(m[0], 0.75f);
    EXPECT_FLOAT_EQ(m[9], 0.5f);
    Buffer c = concat({a, b});
    ASSERT_EQ(c.size(), 14u);
    EXPECT_FLOAT_EQ(c[13], 0.25f);
    // Adds a at twice its level from sample 8, so b must grow from 4 samples to 8 + 10 = 18.
    mixInto(b, a, 2, 8);
    EXPECT_EQ(b.size(), 18u);
    EXPECT_FLOAT_EQ(b[17], 1.0f);
    normalize(c, 0.9f);
    EXPECT_FLOAT_EQ(*std::max_element(c.begin(), c.end()), 0.9f);
    AudioClip clip = toClip({2.0f, -3.0f, std::nanf("")});
    EXPECT_EQ(clip.samples(), (std::vector<float>{32767.0f / 32768.0f, -1, 0})); // limited, +1 a step short
    Buffer n1 = noise(0.01f, 1, 7), n2 = noise(0.01f, 1, 7);
    // Equal arguments must repeat the same samples; the level check below rules out two silent
    // buffers.
    EXPECT_EQ(n1, n2);
    EXPECT_GT(rms(n1), 0.4);
}

TEST(Sequencer, NoteNames) {
    EXPECT_NEAR(noteHz("A4"), 440, 0.01);
    EXPECT_NEAR(noteHz("C4"), 261.63, 0.01);
    EXPECT_NEAR(noteHz("F#3"), 185.00, 0.01);
    EXPECT_NEAR(noteHz("Bb5"), 932.33, 0.01);
    for (const char* bad : {"", "H4", "C", "C#", "C44", "4"})
        EXPECT_THROW(noteHz(bad), std::invalid_argument) << bad;
}

TEST(Sequencer, PatternsRestsAndHolds) {
    // Steps are half a beat, counted from beat 1. The dot holds C4 for a second step, making it
    // one beat long, while the dash adds no note; G4 is step 4, so it starts at 1 + 4 * 0.5 = 3.
    auto notes = parseNotes("C4 . E4 - G4", 0.5f, 1);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_FLOAT_EQ(notes[0].startBeat, 1);
    EXPECT_FLOAT_EQ(notes[0].beats, 1);
    EXPECT_FLOAT_EQ(notes[1].startBeat, 2);
    EXPECT_FLOAT_EQ(notes[2].startBeat, 3);
    EXPECT_NEAR(notes[2].hz, noteHz("G4"), 1e-3);
    try {
        parseNotes("C4 X9");
        FAIL() << "a bad step must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("X9"), std::string::npos);
    }
}

TEST(Sequencer, RendersExactLengthAndWrapsTails) {
    // 120 bpm: half a second a beat. A two-beat loop is exactly one second.
    Instrument click = [](float, float, float velocity) { return Buffer(4410 * 3, velocity); }; // 0.3 s
    // The second note starts at sample 33075 and runs 13230 samples, ending 2205 past the loop;
    // only samples before 2205 get its tail.
    Track t{click, {{0, 1, 440, 0.5f}, {1.5f, 0.5f, 440, 0.25f}}, 1};
    Buffer b = sequence({t}, 120, 2);
    ASSERT_EQ(b.size(), 44100u);
    EXPECT_FLOAT_EQ(b[3000], 0.5f);
    EXPECT_FLOAT_EQ(b[20000], 0.0f);
    EXPECT_FLOAT_EQ(b[40000], 0.25f);
    EXPECT_FLOAT_EQ(b[100], 0.75f); // the second note's tail (to 1.05 s) wrapped onto the first
    EXPECT_FLOAT_EQ(b[2300], 0.5f);
    EXPECT_THROW(sequence({t}, 0, 2), std::invalid_argument);

    Buffer melody = sequence({{oscillator(Wave::Triangle), parseNotes("A4 A4 A4 A4"), 0.5f}}, 240, 4);
    EXPECT_EQ(melody.size(), 44100u);
    // The tolerance leaves room for crossings gained or lost where one note meets the next.
    EXPECT_NEAR(risingZeroCrossings(melody), 440, 6);
}
