// The start-up initialisation of the saved game: creates every missing key with its default
// and updates the per-start values, in a fixed order (see saved_state.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/prefs/key_rule.h"

namespace eng {
class PreferenceStore;
}

namespace curbside {

/// Runs the start-up initialisation on STORE.
void initialiseSavedState(eng::PreferenceStore& store);

/// A level number as shown or played: 1 to 15 whatever the store holds (the store keeps it).
inline int levelInPlay(int level) {
    return std::clamp(level, 1, 15);
}

/// A coin sum that holds at the 32-bit limits instead of wrapping round.
inline int32_t addCoins(int32_t coins, int64_t amount) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{coins} + amount, INT32_MIN, INT32_MAX));
}

/// The kind of every key the game keeps and the range of the ints whose range matters; a
/// stored row that breaks them reads as missing (so the start-up gives it its default).
const std::vector<eng::KeyRule>& savedStateRules();

} // namespace curbside
