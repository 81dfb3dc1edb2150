// The start-up initialisation of the saved game: creates every missing key with its default
// and updates the per-start values, in a fixed order (see saved_state.cpp).
#pragma once

#include <vector>

#include "engine/prefs/key_rule.h"

namespace eng {
class PreferenceStore;
}

namespace curbside {

/// Runs the start-up initialisation on STORE.
void initialiseSavedState(eng::PreferenceStore& store);

/// The kind of every key the game keeps and the range of the ints whose range matters; a
/// stored row that breaks them reads as missing (so the start-up gives it its default).
const std::vector<eng::KeyRule>& savedStateRules();

} // namespace curbside
