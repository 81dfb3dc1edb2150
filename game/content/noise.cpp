/*
 * Rng advances a 64-bit counter and scrambles it, so its results depend on the order of calls. The
 * noise functions keep no state and depend on their arguments alone: fbm sums octaves of
 * valueNoise, and valueNoise blends four hash2 corner values.
 */
#include "game/content/noise.h"

#include <cmath>

namespace curbside::content {

uint64_t Rng::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // The top 24 bits fit a float exactly, so the largest result is just below 1 and never rounds
    // up to it.
    return float(next() >> 40) / float(1ull << 24);
}

int Rng::irange(int lo, int hi) {
    // An empty or reversed range returns lo without advancing the sequence.
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo + 1));
}

float hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0x1000000);
}

float valueNoise(float x, float y, uint32_t seed, int period) {
    float fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), y0 = int(fy), x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        // The second modulo brings negative cells into range: with period 4, cell -1 becomes 3.
        auto wrap = [period](int v) { return ((v % period) + period) % period; };
        x0 = wrap(x0), x1 = wrap(x1), y0 = wrap(y0), y1 = wrap(y1);
    }
    float tx = x - fx, ty = y - fy;
    // Smoothstep flattens the slope at lattice points, which hides the cell edges.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash2(x0, y0, seed), b = hash2(x1, y0, seed), c = hash2(x0, y1, seed), d = hash2(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, int octaves, uint32_t seed, int period) {
    float sum = 0, weight = 0.5f, total = 0, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        // The period grows with the frequency, so all octaves repeat over the same distance; the
        // seed offset gives each its own lattice.
        sum += weight *
               valueNoise(x * freq, y * freq, seed + uint32_t(i) * 101u, period > 0 ? int(period * freq) : 0);
        total += weight;
        weight *= 0.5f;
        freq *= 2;
    }
    return sum / total;
}

} // namespace curbside::content
