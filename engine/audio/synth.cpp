/*
 * Builds sounds as plain float buffers: generators make a new buffer, shapers change one in place,
 * and joiners sum or append several. Durations become sample counts through one helper, so a
 * length that is not positive gives an empty buffer. Nothing here keeps state between calls, so
 * the same arguments give the same samples. Only normalize() looks at the peak level; sums may
 * pass 1 until it or toClip() deals with them.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::synth {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t samplesFor(float seconds, int rate) {
    // The negated test also turns a NaN length into 0 samples.
    if (!(seconds > 0) || rate <= 0) return 0;
    return size_t(std::lround(double(seconds) * rate));
}
} // namespace

float waveAt(Wave wave, double phase) {
    // floor() rather than a cast keeps negative phases in the cycle: -0.25 becomes 0.75.
    double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return float(std::sin(kTwoPi * p));
    case Wave::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
        return float(2.0 * p - 1.0);
    case Wave::Triangle:
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    return 0;
}

Buffer tone(Wave wave, float freqHz, float seconds, float amplitude, int rate) {
    Buffer out(samplesFor(seconds, rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * waveAt(wave, double(freqHz) * double(i) / rate);
    return out;
}

// The phase is summed sample by sample because the frequency changes; multiplying the current
// frequency by the elapsed time would bend the glide.
Buffer sweep(Wave wave, float startHz, float endHz, float seconds, float amplitude, int rate) {
    Buffer out(samplesFor(seconds, rate));
    const bool exponential = startHz > 0 && endHz > 0;
    const double n = double(out.size());
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / n;
        // The exponential glide needs both ends above 0. From 200 to 800 Hz it passes 400 Hz
        // halfway, where the linear one passes 500.
        double hz =
            exponential ? startHz * std::pow(double(endHz) / startHz, t) : startHz + (endHz - startHz) * t;
        out[i] = amplitude * waveAt(wave, phase);
        phase += hz / rate;
    }
    return out;
}

Buffer noise(float seconds, float amplitude, std::uint32_t seed, int rate) {
    Buffer out(samplesFor(seconds, rate));
    // The shifts and xors below would turn a state of 0 into 0 for ever, so seed 0 gets a fixed
    // replacement.
    std::uint32_t x = seed ? seed : 0x9E3779B9u;
    for (float& s : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = amplitude * (float(x) / 2147483648.0f - 1.0f);
    }
    return out;
}

float envelopeAt(const Adsr& env, size_t i, size_t n, int rate) {
    if (n == 0 || i >= n) return 0;
    double a = std::max(0.0f, env.attack) * double(rate);
    double d = std::max(0.0f, env.decay) * double(rate);
    double r = std::max(0.0f, env.release) * double(rate);
    // A note shorter than its envelope squeezes every stage in proportion.
    if (a + d + r > double(n)) {
        // With the default envelope at 44100 the stages take 441 + 2205 + 4410 = 7056 samples; a
        // sound of 3528 gets k = 0.5 and each stage is halved.
        double k = double(n) / (a + d + r);
        a *= k;
        d *= k;
        r *= k;
    }
    const double sustain = std::clamp(env.sustain, 0.0f, 1.0f);
    // A stage of zero length is never entered, so neither division here can be by 0; likewise with
    // no release, releaseAt is n and the last return is not reached.
    auto ads = [&](double t) {
        if (t < a) return t / a;
        if (t < a + d) return 1.0 - (1.0 - sustain) * (t - a) / d;
        return sustain;
    };
    const double releaseAt = double(n) - r;
    const double t = double(i);
    if (t < releaseAt) return float(ads(t));
    return float(ads(releaseAt) * (double(n) - t) / r);
}

void applyEnvelope(Buffer& buf, const Adsr& env, int rate) {
    for (size_t i = 0; i < buf.size(); ++i)
        buf[i] *= envelopeAt(env, i, buf.size(), rate);
}

void applyDecay(Buffer& buf, float tauSeconds, int rate) {
    if (!(tauSeconds > 0)) return;
    // The gain per sample: multiplied tauSeconds * rate times it comes to 1/e.
    const double k = std::exp(-1.0 / (double(tauSeconds) * rate));
    double g = 1;
    for (float& s : buf) {
        s = float(s * g);
        g *= k;
    }
}

void fadeOut(Buffer& buf, float seconds, int rate) {
    size_t n = std::min(buf.size(), samplesFor(seconds, rate));
    for (size_t j = 0; j < n; ++j)
        buf[buf.size() - 1 - j] *= float(j) / float(n);
}

void lowPass(Buffer& buf, float cutoffHz, int rate) {
    if (!(cutoffHz > 0) || rate <= 0) return;
    // The share of the gap to the input that y closes per sample; 1000 Hz at 44100 gives about
    // 0.13.
    const float a = float(1.0 - std::exp(-kTwoPi * cutoffHz / rate));
    float y = 0;
    for (float& s : buf) {
        y += a * (s - y);
        s = y;
    }
}

void highPass(Buffer& buf, float cutoffHz, int rate) {
    // lowPass() works in place, so it needs a copy; what it removes from the copy is what stays in
    // buf.
    Buffer low = buf;
    lowPass(low, cutoffHz, rate);
    for (size_t i = 0; i < buf.size(); ++i)
        buf[i] -= low[i];
}

void scale(Buffer& buf, float gain) {
    for (float& s : buf)
        s *= gain;
}

void normalize(Buffer& buf, float peak) {
    float top = 0;
    for (float s : buf)
        top = std::max(top, std::abs(s));
    if (top > 0) scale(buf, peak / top);
}

void mixInto(Buffer& dst, const Buffer& src, float gain, size_t offset) {
    // Growth fills with zeros, so any gap between the old end and offset is silent.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size());
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += gain * src[i];
}

Buffer mix(std::initializer_list<Buffer> parts) {
    Buffer out;
    for (const Buffer& p : parts)
        mixInto(out, p);
    return out;
}

Buffer concat(std::initializer_list<Buffer> parts) {
    Buffer out;
    for (const Buffer& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Buffer silence(float seconds, int rate) {
    return Buffer(samplesFor(seconds, rate));
}

AudioClip toClip(Buffer buf, int rate) {
    return AudioClip::fromSamples(buf, rate);
}

} // namespace eng::synth
