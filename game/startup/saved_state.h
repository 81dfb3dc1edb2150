// The start-up initialisation of the saved game: creates every missing key with its default
// and updates the per-start values, in a fixed order (see saved_state.cpp).
#pragma once

namespace eng {
class PreferenceStore;
}

namespace curbside {

/// Runs the start-up initialisation on STORE.
void initialiseSavedState(eng::PreferenceStore& store);

} // namespace curbside
