/*
 * Renders notes sample by sample into a shared float buffer and offers whole-buffer passes to
 * finish it. Each note is added to what is already there, so chords and layers are built by
 * repeated calls before folding, filtering or levelling. When AudioLibrary is only sizing clips,
 * the sample work is skipped but buffers still get their final length.
 */
#include "game/content/tone.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_library.h"

namespace curbside::content::tone {

namespace {

constexpr double kTau = 6.283185307179586;

/// PolyBLEP correction for a discontinuity at phase 0 (removes most aliasing).
double blep(double t, double dt) {
    // Only samples within one step dt of the wrap are changed. At phase 0 this returns -1, so the
    // saw's raw -1 becomes 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double osc(Wave w, double phase, double dt, float duty, uint32_t& rng) {
    switch (w) {
    case Wave::Sine:
        return std::sin(kTau * phase);
    case Wave::Triangle:
        return 1 - 4 * std::fabs(phase - 0.5);
    case Wave::Saw:
        return 2 * phase - 1 - blep(phase, dt);
    case Wave::Square: {
        double v = phase < duty ? 1 : -1;
        // The rising edge is at phase 0 and the falling edge at duty. The second correction shifts
        // the phase so that the falling edge lands on 0: with duty 0.25, phase 0.25 maps to 0.
        v += blep(phase, dt);
        v -= blep(std::fmod(phase + 1 - duty, 1.0), dt);
        return v;
    }
    case Wave::Noise:
        // Unsigned overflow wraps by design. The top 24 bits are scaled to the range from -1 up to
        // just below 1, and phase plays no part.
        rng = rng * 1664525u + 1013904223u;
        return double(rng >> 8) / double(1u << 23) - 1;
    }
    return 0;
}

// Two equal one-pole low-passes in series, starting from silence. The state carries over between
// calls, so each signal needs its own instance.
struct TwoPole {
    double a = 0, y1 = 0, y2 = 0;
    explicit TwoPole(float hz) { a = 1 - std::exp(-kTau * std::min(hz, 20000.0f) / kRate); }
    double run(double x) {
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        return y2;
    }
};

} // namespace

float midiHz(float n) {
    return 440.0f * std::pow(2.0f, (n - 69) / 12.0f);
}

void note(Buffer& out, double start, double hold, float hz, const Voice& v, float velocity) {
    size_t s0 = size_t(std::max(0.0, start) * kRate);
    size_t len = size_t((hold + v.release) * kRate);
    // Growing comes before the sizing check, so a sized clip is as long as a rendered one.
    if (out.size() < s0 + len) out.resize(s0 + len, 0.0f);
    if (eng::AudioLibrary::sizingOnly()) return; // nobody will hear it: the length is enough
    double phase = 0, phase2 = 0, phase3 = 0;
    uint32_t rng = v.seed * 2654435761u + 1;
    TwoPole lp(v.lowPassHz > 0 ? v.lowPassHz : 20000);
    // Level while the note is held. With attack 0.005, decay 0.1 and sustain 0.7, the level at
    // 0.055 s is 1 - 0.3 * 0.5 = 0.85.
    auto held = [&](double t) {
        if (t < v.attack) return t / std::max(1e-4f, v.attack);
        if (t < v.attack + v.decay) return 1 - (1 - v.sustain) * (t - v.attack) / std::max(1e-4f, v.decay);
        return double(v.sustain);
    };
    // The release starts from the level actually reached, so a hold that ends during attack or
    // decay causes no jump.
    double atRelease = held(hold);
    double hpPrev = 0, hpOut = 0;
    double hpA = v.highPassHz > 0 ? std::exp(-kTau * v.highPassHz / kRate) : 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        // Attack, decay to the sustain level while held, then a soft release from there.
        double env = held(t);
        if (t >= hold) {
            // Squared, so halfway through the release a quarter of the level is left.
            double r = std::max(0.0, 1 - (t - hold) / std::max(1e-4f, v.release));
            env = atRelease * r * r;
        }
        double f = hz;
        // The exponent runs from 1 to 0, which makes the glide even in pitch: from a multiple of
        // 2, the halfway point is about 1.414.
        if (v.glideTime > 0 && t < v.glideTime) f *= std::pow(double(v.glideFrom), 1 - t / v.glideTime);
        if (v.vibratoHz > 0 && v.vibratoDepth > 0)
            f *= 1 + v.vibratoDepth * std::sin(kTau * v.vibratoHz * t) * std::min(1.0, t / 0.15);
        double dt = f / kRate;
        double x = osc(v.wave, phase, dt, v.duty, rng);
        if (v.detune > 0) x = 0.6 * x + 0.6 * osc(v.wave, phase2, dt * (1 + v.detune), v.duty, rng);
        if (v.harmonic2 > 0) x += v.harmonic2 * std::sin(kTau * phase3);
        // Phases are accumulated rather than computed from t, so the wave stays continuous while
        // glide and vibrato change its step.
        auto advance = [](double& p, double d) {
            p += d;
            if (p >= 1) p -= std::floor(p);
        };
        advance(phase, dt);
        if (v.detune > 0) advance(phase2, dt * (1 + v.detune));
        if (v.harmonic2 > 0) advance(phase3, dt * 2);
        if (v.lowPassHz > 0) x = lp.run(x);
        if (v.highPassHz > 0) {
            hpOut = hpA * (hpOut + x - hpPrev);
            hpPrev = x;
            x = hpOut;
        }
        out[s0 + i] += float(x * env * v.gain * velocity);
    }
}

// While a clip is only sized, note() writes nothing: its buffer is silence, which the
// helpers below would leave as it is, so they only keep its length.

void foldLoop(Buffer& b, size_t length) {
    if (b.size() < length) b.resize(length, 0.0f);
    if (eng::AudioLibrary::sizingOnly()) {
        b.resize(length);
        return;
    }
    // The modulo lets a tail longer than the loop wrap more than once: with length 100, sample 250
    // lands on 50.
    for (size_t i = length; i < b.size(); ++i)
        b[i % length] += b[i];
    b.resize(length);
}

void normalize(Buffer& b, float peak) {
    if (eng::AudioLibrary::sizingOnly()) return;
    float m = 0;
    for (float s : b)
        m = std::max(m, std::fabs(s));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (m > 1e-9f)
        for (float& s : b)
            s *= peak / m;
}

void fadeEnds(Buffer& b, float inSeconds, float outSeconds) {
    if (eng::AudioLibrary::sizingOnly()) return;
    // Clamped to the buffer, so on a very short clip the two fades overlap and multiply.
    size_t in = std::min(b.size(), size_t(inSeconds * kRate)),
           out = std::min(b.size(), size_t(outSeconds * kRate));
    for (size_t i = 0; i < in; ++i)
        b[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= float(i) / float(out);
}

void removeDc(Buffer& b) {
    if (b.empty() || eng::AudioLibrary::sizingOnly()) return;
    double sum = 0;
    for (float s : b)
        sum += s;
    float mean = float(sum / double(b.size()));
    for (float& s : b)
        s -= mean;
}

// Use the looped mode after foldLoop, since it takes the buffer's end to run straight into its
// start.
void lowPass(Buffer& b, float hz, bool looped) {
    if (eng::AudioLibrary::sizingOnly()) return;
    TwoPole lp(hz);
    if (looped)
        for (float s : b)
            lp.run(s); // settle the filter on the loop's own end
    for (float& s : b)
        s = float(lp.run(s));
}

} // namespace curbside::content::tone
