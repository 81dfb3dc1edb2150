// Deterministic randomness for procedural content: a small seeded generator and tileable
// value noise. The same seed always gives the same city and the same textures.
#pragma once

#include <cstdint>

namespace curbside::content {

/// A seeded pseudo-random sequence (splitmix64).
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    /// A float in [0, 1).
    float uniform();
    /// A float in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    /// An integer in [lo, hi] inclusive.
    int irange(int lo, int hi);
    /// True with probability P.
    bool chance(float p) { return uniform() < p; }

  private:
    uint64_t m_state;
};

/// A hash of a lattice point to [0, 1).
float hash2(int x, int y, uint32_t seed);
/// Smooth value noise in [0, 1) with lattice spacing 1, repeating every PERIOD cells (0: never).
float valueNoise(float x, float y, uint32_t seed, int period = 0);
/// Sum of OCTAVES of value noise (each twice the frequency, half the weight), normalised to
/// [0, 1). With PERIOD > 0 the result tiles every PERIOD units of the base octave.
float fbm(float x, float y, int octaves, uint32_t seed, int period = 0);

} // namespace curbside::content
